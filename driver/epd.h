// The EPD test-suite runner.
#pragma once
#include <cstdio>
#include "board/position.h"

void EpdTestCommand(const char *line);
void RunEpdTest(FILE *file, double seconds, int confirmations);
void SolveEpdPosition(Position *position, const char *line, int confirmations, int *total,
                      int *solved, double *time);
