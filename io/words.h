// The words of an input line: the command-word rule, splitting at blanks, numbers.
#pragma once

// Blanks and tabs separate words, as UCI has it.
inline int IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
const char *SkipBlanks(const char *text);
// The text after the word that starts here: its first blank or its end.
const char *SkipWord(const char *text);

// The command-word rule: the line's first word, after any leading blanks, abbreviates the
// keyword, with at least the minimum length.
int IsCommand(const char *line, const char *keyword, int minimum);

// The words of a line, split at runs of blanks, in a copy of the line of their own.
struct LineWords {
    char *text;  // the copy, a NUL after each word
    char **word; // the words in order
    int count;
};
// At most maxWords words; none when there is no memory for the copy. FreeWords releases them.
LineWords SplitWords(const char *line, int maxWords);
void FreeWords(LineWords *words);
// As many words as a line can have.
const int EVERY_WORD = 0x7fffffff;
// 1 when the two words are equal but for the case of their ASCII letters.
int SameWordIgnoringCase(const char *a, const char *b);
// A copy of the text without its trailing blanks and line ends, to free; none without memory.
char *CopyTrimmed(const char *text);
// Standard decimal conversions that never overflow: leading number, else 0.
int TextToInt(const char *text);
double TextToDouble(const char *text);
