// Placeholder until this module is written.
#include "driver/timectl.h"
int softTimeLimit = 2000;
int hardTimeLimit = 64;
int timeIncrement = 0;
int CalcTimePerMove(int rest, int) { return rest / 40; }
void SetTimeFromClock(int) {}
void TimeCommand(const char *) {}
void LevelCommand(const char *) {}
void StCommand(const char *) {}
int searchDepthLimit;
long long searchNodeLimit;
int xboardDepthLimit;
