// Console output, input and the log.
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
int IsCommand(const char *line, const char *keyword, int minimum);
void InitInput();
void Highlight(int on);

// Blank-separated words of a line (tabs do not separate). storage receives a copy
// of the line, cut at INPUT_LINE_SIZE - 1 characters, so it needs the smaller of
// INPUT_LINE_SIZE and strlen(line) + 1 bytes; returns the number of words, at most maxWords.
int SplitWords(const char *line, char *storage, char **words, int maxWords);
// Standard decimal conversions that never overflow: leading number, else 0.
int TextToInt(const char *text);
double TextToDouble(const char *text);
