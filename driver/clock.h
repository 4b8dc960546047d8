// The xboard commands that set the clock.
#pragma once

void TimeCommand(const char *line);
void LevelCommand(const char *line);
void StCommand(const char *line);
