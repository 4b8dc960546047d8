// The UCI options, one row each: the name, the announcement and the setting.
#include "driver/options.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "board/notation.h"
#include "driver/answer.h"
#include "driver/book.h"
#include "driver/tablebases.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/tablebase.h"
#include "search/timecontrol.h"

namespace
{

// The hash tables at start-up hold 32 MB (see AllocateHash).
const int DEFAULT_HASH_MEGABYTES = 32;
// Room for the longest option name, with some to spare.
const size_t OPTION_NAME_SIZE = 64;

void SetMultiPv(int lines)
{
    searchLimits.multiPV = lines;
}

// "true" in any case turns a check on; any other word off.
int IsTrue(const char *value)
{
    return SkipWord(value) - value == 4 && strncasecmp(value, "true", 4) == 0;
}

void SetPonder(const char *value)
{
    answerWithPonder = IsTrue(value);
}

void SetOwnBook(const char *value)
{
    ownBook = IsTrue(value);
}

void SetBestBookMove(const char *value)
{
    bestBookMove = IsTrue(value);
}

void SetChess960(const char *value)
{
    chess960 = IsTrue(value);
}

// A path may hold blanks; only the line's end and the blanks before it are not part of it.
void SetPath(const char *value, void (*set)(const char *path))
{
    if (char *path = CopyTrimmed(value)) {
        set(path);
        free(path);
    }
}

void SetBookPath(const char *value)
{
    SetPath(value, SetBookFile);
}

#ifdef TAVOL_TABLEBASES
void SetSyzygyPath(const char *value)
{
    SetPath(value, SetTablebaseFolders);
}
#endif

struct UciOption {
    const char *name; // as announced; matched regardless of case
    const char *type; // "spin" (default, min, max), "check" (default 0 or 1) or "string"
    int defaultValue;
    int minimum;
    int maximum;
    void (*setSpin)(int value);         // a spin: the value clamped to minimum ... maximum
    void (*setText)(const char *value); // a check or a string: the text after "value"
    int duringSearch;                   // a running search takes it (the book's: for the next move)
    const char *xboardType;             // how xboard's "feature option" shows it, or none
};

const UciOption OPTIONS[] = {
    {"Hash", "spin", DEFAULT_HASH_MEGABYTES, 1, MAX_HASH_MEGABYTES, ResizeHash, nullptr, 0,
     nullptr},
    {"MultiPV", "spin", 1, 1, ROOT_LINE_COUNT, SetMultiPv, nullptr, 1, nullptr},
    {"Move Overhead", "spin", 0, 0, MAX_MOVE_OVERHEAD, SetMoveOverhead, nullptr, 0, nullptr},
    {"Ponder", "check", 0, 0, 1, nullptr, SetPonder, 0, nullptr},
    {"OwnBook", "check", 0, 0, 1, nullptr, SetOwnBook, 1, "-check 0"},
    {"Book File", "string", 0, 0, 0, nullptr, SetBookPath, 1, "-file "},
    {"Best Book Move", "check", 0, 0, 1, nullptr, SetBestBookMove, 1, "-check 0"},
    {"UCI_Chess960", "check", 0, 0, 1, nullptr, SetChess960, 0, nullptr},
#ifdef TAVOL_TABLEBASES
    // xboard sets the path with "egtpath".
    {"SyzygyPath", "string", 0, 0, 0, nullptr, SetSyzygyPath, 0, nullptr},
    {"SyzygyProbeDepth", "spin", 1, 1, 100, SetTablebaseDepth, nullptr, 0, nullptr},
#endif
};

// A number out of the announced range takes the nearest end of it; a spin whose value is no
// number stays as it was.
void SetOption(const UciOption &option, const char *value)
{
    if (option.setText) {
        option.setText(value);
        return;
    }
    char *end;
    strtol(value, &end, 10);
    if (end == value)
        return;
    int number = TextToInt(value);
    option.setSpin(number < option.minimum   ? option.minimum
                   : number > option.maximum ? option.maximum
                                             : number);
}

// The words of the line from "name" on: the option's name, up to the word "value", with single
// blanks, and the text after "value". 0 when a part is missing.
int ReadOptionLine(const char *line, char *name, size_t size, const char **value)
{
    LineWords words = SplitWords(line, EVERY_WORD);
    int found = 0;
    int at = 2;
    name[0] = '\0';
    if (words.count >= 2 && SameWordIgnoringCase(words.word[1], "name")) {
        for (; at < words.count && !SameWordIgnoringCase(words.word[at], "value"); at++) {
            if (strlen(name) + strlen(words.word[at]) + 2 > size) {
                name[0] = '\0'; // longer than any option's name
                break;
            }
            if (name[0] != '\0')
                strcat(name, " ");
            strcat(name, words.word[at]);
        }
        found = name[0] != '\0' && at + 1 < words.count;
    }
    if (found)
        *value = line + (words.word[at + 1] - words.text); // the rest of the line, as sent
    FreeWords(&words);
    return found;
}

// The option the line names and its value, or none.
const UciOption *FindOption(const char *line, const char **value)
{
    char name[OPTION_NAME_SIZE];
    if (!ReadOptionLine(line, name, sizeof name, value))
        return nullptr;
    for (const UciOption &option : OPTIONS)
        if (SameWordIgnoringCase(option.name, name))
            return &option;
    return nullptr;
}

} // namespace

void AnnounceOptions()
{
    for (const UciOption &option : OPTIONS) {
        Print("option name %s type %s default ", option.name, option.type);
        if (strcmp(option.type, "check") == 0)
            Print("%s\n", option.defaultValue ? "true" : "false");
        else if (strcmp(option.type, "string") == 0)
            Print("<empty>\n");
        else
            Print("%d min %d max %d\n", option.defaultValue, option.minimum, option.maximum);
    }
}

void SetOptionCommand(const char *line)
{
    const char *value;
    const UciOption *option = FindOption(line, &value);
    if (option)
        SetOption(*option, value);
}

void SetOptionDuringSearch(const char *line)
{
    const char *value;
    const UciOption *option = FindOption(line, &value);
    if (option && option->duringSearch)
        SetOption(*option, value);
}

void AnnounceXboardOptions()
{
    for (const UciOption &option : OPTIONS)
        if (option.xboardType)
            Print(" option=\"%s %s\"", option.name, option.xboardType);
}

// xboard sends a check as 1 or 0, the rest as its text; an unknown name changes nothing.
void XboardOptionCommand(const char *line)
{
    const char *text = SkipBlanks(SkipWord(SkipBlanks(line)));
    const char *equals = strchr(text, '=');
    if (!equals)
        return;
    for (const UciOption &option : OPTIONS) {
        const size_t length = strlen(option.name);
        if (!option.xboardType || (size_t)(equals - text) != length ||
            strncasecmp(text, option.name, length) != 0)
            continue;
        const char *value = equals + 1;
        if (strcmp(option.type, "check") == 0)
            value = *SkipBlanks(value) == '1' ? "true" : "false";
        option.setText(value);
    }
}
