// Placeholder until this module is written.
#include "driver/epd.h"
void EpdTestCommand(const char *) {}
void RunEpdTest(FILE *, double, int) {}
void SolveEpdPosition(Position *, const char *, int, int *, int *, double *) {}
