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

// Limits of one search beyond the clock (0 = none): the iteration depth and
// the node total. xboardDepthLimit is the "sd" setting, kept until "new".
extern int searchDepthLimit;
extern long long searchNodeLimit;
extern int xboardDepthLimit;
// Set by "go infinite": the answer waits for "stop" even when the search ends first.
extern int searchInfinite;
