// Time limits and the commands that set them.
#pragma once

extern int softTimeLimit;
extern int hardTimeLimit;
extern int timeIncrement;

int CalcTimePerMove(int rest, int increment);
void SetTimeFromClock(int rest);     // soft = budget, hard = 2 x budget
void TimeCommand(const char *line);
void LevelCommand(const char *line);
void StCommand(const char *line);
