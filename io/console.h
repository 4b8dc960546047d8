// Console output, input and the log: the one stream of characters in and out.
#pragma once
#include <cstdio>

const int INPUT_LINE_SIZE = 4096;

// The state of the console.
struct Console {
    FILE *log;        // a copy of everything read and written ("-log"), or none
    int inputIsPipe;  // a program, not a person, writes the input
    int uci;          // the output speaks UCI: no prompt, no size report, UCI search lines
    int inputEnded;   // set once the end of standard input has been read
    int hideThinking; // "nopost": no thinking lines outside UCI mode
    int silent;       // nothing is written, to the screen or the log (the bench's searches)
};
extern Console console;

void Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
void LogOnly(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Returns 1 with a line (line ends stripped), 0 at the end of input.
int ReadInputLine(char *buffer);
int InputAvailable();
// Drops buffered input and the end-of-input state: reading starts afresh.
void ResetInput();
void InitInput();
void Highlight(int on);
