// Placeholder until this module is written.
#include "driver/console.h"
// Defines the console's globals, which start at zero, with functions that do nothing: printed text
// is dropped, and a read reports end of input, leaving the buffer untouched.
FILE *logFile;
int inputIsPipe;
int uciMode;
int inputEnded;
void Print(const char *, ...) {}
void LogOnly(const char *, ...) {}
int ReadInputLine(char *) { return 0; }
int InputAvailable() { return 0; }
int IsCommand(const char *, const char *, int) { return 0; }
void InitInput() {}
void Highlight(int) {}
int SplitWords(const char *, char *, char **, int) { return 0; }
int TextToInt(const char *) { return 0; }
double TextToDouble(const char *) { return 0; }
