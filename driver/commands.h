// The command loop and its table.
#pragma once

void CommandLoop();
// The command-word rule with the table's minimum length for the keyword: the
// commands served during a search take their words from the table.
int IsTableCommand(const char *line, const char *keyword);
