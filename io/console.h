// Console output, input and the log: the one stream of characters in and out.
#pragma once
#include <cstdio>

const int INPUT_LINE_SIZE = 4096;

extern FILE *logFile;
extern int inputIsPipe;
extern int uciMode;
extern int inputEnded; // set once the end of standard input has been read

void Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
void LogOnly(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Returns 1 with a line (line ends stripped), 0 at the end of input.
int ReadInputLine(char *buffer);
int InputAvailable();
// Drops buffered input and the end-of-input state: reading starts afresh.
void ResetInput();
void InitInput();
void Highlight(int on);
