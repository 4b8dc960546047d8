// The words of an input line: the command-word rule, splitting at blanks, numbers.
#include "io/words.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The command-word rule: the line's first word (up to the first blank) abbreviates the keyword
// and has at least the minimum length.
int IsCommand(const char *line, const char *keyword, int minimum)
{
    size_t word = 0;
    while (line[word] != '\0' && line[word] != ' ' && word < (size_t)INPUT_LINE_SIZE - 1)
        word++;
    if ((long)word < minimum || word > strlen(keyword))
        return 0;
    return strncmp(line, keyword, word) == 0 ? 1 : 0;
}

// Splits a copy of the line at blanks (runs of blanks are one separator, tabs are no separator).
int SplitWords(const char *line, char *storage, char **words, int maxWords)
{
    // No more than an input line is copied, so a storage of INPUT_LINE_SIZE always suffices.
    size_t length = strnlen(line, INPUT_LINE_SIZE - 1);
    memcpy(storage, line, length);
    storage[length] = '\0';
    int count = 0;
    char *p = storage;
    while (count < maxWords) {
        while (*p == ' ')
            p++;
        if (*p == '\0')
            break;
        words[count++] = p;
        while (*p != '\0' && *p != ' ')
            p++;
        if (*p == '\0')
            break;
        *p++ = '\0';
    }
    return count;
}

// The locale plays no part: option names are ASCII.
int SameWordIgnoringCase(const char *a, const char *b)
{
    for (;; a++, b++) {
        char x = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? (char)(*b - 'A' + 'a') : *b;
        if (x != y)
            return 0;
        if (x == '\0')
            return 1;
    }
}

// Decimal integer of the leading text (blanks, sign, digits), clamped to the int range; 0 when
// the text starts with no number.
int TextToInt(const char *text)
{
    if (!text)
        return 0;
    long long value = strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

// Floating-point value of the leading text, 0 when there is none; callers clamp the result.
double TextToDouble(const char *text)
{
    if (!text)
        return 0;
    return strtod(text, nullptr);
}
