// The words of an input line: the command-word rule, splitting at blanks, numbers.
#include "io/words.h"

#include <climits>
#include <cstdlib>
#include <cstring>

const char *SkipBlanks(const char *text)
{
    while (IsBlank(*text))
        text++;
    return text;
}

char *CopyTrimmed(const char *text)
{
    size_t length = strlen(text);
    while (length > 0 && (IsBlank(text[length - 1]) || text[length - 1] == '\r'))
        length--;
    char *copy = (char *)malloc(length + 1);
    if (copy) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

const char *SkipWord(const char *text)
{
    while (*text != '\0' && !IsBlank(*text))
        text++;
    return text;
}

// The command-word rule: the line's first word (after its leading blanks, up to the next blank)
// abbreviates the keyword and has at least the minimum length.
int IsCommand(const char *line, const char *keyword, int minimum)
{
    line = SkipBlanks(line);
    size_t word = (size_t)(SkipWord(line) - line);
    if ((long)word < minimum || word > strlen(keyword))
        return 0;
    return strncmp(line, keyword, word) == 0 ? 1 : 0;
}

// Two passes: the first counts the words, so that the list takes no more room than they need.
LineWords SplitWords(const char *line, int maxWords)
{
    LineWords words = {nullptr, nullptr, 0};
    int count = 0;
    for (const char *p = SkipBlanks(line); *p != '\0' && count < maxWords;
         p = SkipBlanks(SkipWord(p)))
        count++;
    size_t length = strlen(line);
    words.text = (char *)malloc(length + 1);
    words.word = (char **)malloc(sizeof(char *) * (size_t)(count > 0 ? count : 1));
    if (!words.text || !words.word) {
        FreeWords(&words);
        return words;
    }
    memcpy(words.text, line, length + 1);
    char *p = words.text;
    while (words.count < count) {
        p = (char *)SkipBlanks(p);
        words.word[words.count++] = p;
        p = (char *)SkipWord(p);
        if (*p != '\0')
            *p++ = '\0';
    }
    return words;
}

void FreeWords(LineWords *words)
{
    free(words->text);
    free(words->word);
    words->text = nullptr;
    words->word = nullptr;
    words->count = 0;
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
