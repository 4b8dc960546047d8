// UCI commands.
#pragma once

void UciCommand();
void PositionCommand(const char *line);
void GoCommand(const char *line);

// The search words of a "go" line: time, increment, movetime, depth, nodes,
// infinite, ponder. Sets the limits without starting the search.
void ReadGoWords(const char *line);
