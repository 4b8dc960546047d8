// UCI commands.
#pragma once

void UciCommand();
void PositionCommand(const char *line);
void GoCommand(const char *line);
void SetOptionCommand(const char *line);
