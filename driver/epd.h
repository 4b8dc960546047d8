// The EPD test-suite runner.
#pragma once
#include "board/position.h"
#include <cstdio>

// A test line is read in pieces of at most 255 characters.
const int EPD_LINE_SIZE = 256;

void EpdTestCommand(const char *line);
void RunEpdTest(FILE *file, double seconds, int confirmations);
void SolveEpdPosition(Position *position, const char *line, int confirmations, int *total,
                      int *solved, double *time);

// The verdict on one move: 1 when the line names it (in SAN or coordinates),
// inverted for a line with "am" and without "bm".
int EpdMoveMatches(const Position *position, const char *line, Move move);
// Seconds as whole milliseconds, clamped to 0 .. 2^31 - 1 (0 for NaN).
int SecondsToMilliseconds(double seconds);
