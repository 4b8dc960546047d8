// The words of an input line: the command-word rule, splitting at blanks, numbers.
#pragma once
#include "io/console.h"

// The command-word rule: the line's first word abbreviates the keyword, with at least
// the minimum length.
int IsCommand(const char *line, const char *keyword, int minimum);

// Blank-separated words of a line (tabs do not separate). storage receives a copy
// of the line, cut at INPUT_LINE_SIZE - 1 characters, so it needs the smaller of
// INPUT_LINE_SIZE and strlen(line) + 1 bytes; returns the number of words, at most maxWords.
int SplitWords(const char *line, char *storage, char **words, int maxWords);
// Upper bound of the words of one input line: every word takes at least one
// character and one blank.
const int MAX_LINE_WORDS = INPUT_LINE_SIZE / 2 + 1;
// 1 when the two words are equal but for the case of their ASCII letters.
int SameWordIgnoringCase(const char *a, const char *b);
// Standard decimal conversions that never overflow: leading number, else 0.
int TextToInt(const char *text);
double TextToDouble(const char *text);
