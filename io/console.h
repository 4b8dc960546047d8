// Console output, input and the log: the one stream of characters in and out.
#pragma once
#include <cstdio>

// The longest input line taken, in bytes before its line feed. A game of a thousand moves sent
// as one "position" line is about 5 KB; a longer line is refused whole.
const long MAX_INPUT_LINE = 1 << 20;

// One reader's line, in a buffer that grows with the longest line it has met.
struct InputLine {
    char *text; // the line, its line end stripped
    long capacity;
};

enum LineRead {
    LINE_END,     // the input has ended: no line
    LINE_READ,    // text holds the line
    LINE_REFUSED, // longer than MAX_INPUT_LINE: consumed, logged and refused aloud, no text
};

// How the other end speaks: a person at a terminal (prompts), xboard, or UCI. A program that
// has said neither gets the UCI form: no prompt and no size report.
enum Protocol { PROTOCOL_CONSOLE, PROTOCOL_XBOARD, PROTOCOL_UCI };

// The state of the console.
struct Console {
    FILE *log;        // a copy of everything read and written ("-log"), or none
    int inputIsPipe;  // a program, not a person, writes the input
    int protocol;     // a Protocol: the form of prompts, sizes and search lines
    int inputEnded;   // set once the end of standard input has been read
    int hideThinking; // "nopost": no thinking lines outside UCI mode
    int silent;       // nothing is written, to the screen or the log (the bench's searches)
};
extern Console console;

void Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
void LogOnly(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Reads the next whole line, however long it arrives, logging it as read.
LineRead ReadInputLine(InputLine *line);
void FreeInputLine(InputLine *line);
int InputAvailable();
// Drops buffered input and the end-of-input state: reading starts afresh.
void ResetInput();
void InitInput();
void Highlight(int on);
