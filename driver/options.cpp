// The UCI options, one row each: the name, the announcement and the setting.
#include "driver/options.h"

#include <cstring>
#include <strings.h>

#include "driver/answer.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/timecontrol.h"

namespace
{

// The hash tables at start-up hold 32 MB (see AllocateHash).
const int DEFAULT_HASH_MEGABYTES = 32;

void SetHash(const char *value)
{
    ResizeHash(TextToInt(value));
}

// No range check: what the output does with any count is its own rule.
void SetMultiPv(const char *value)
{
    searchLimits.multiPV = TextToInt(value);
}

void SetOverhead(const char *value)
{
    SetMoveOverhead(TextToInt(value));
}

// "true" in any case turns it on; any other word off.
void SetPonder(const char *value)
{
    answerWithPonder = strcspn(value, " ") == 4 && strncasecmp(value, "true", 4) == 0;
}

struct UciOption {
    const char *name; // as announced; matched regardless of case
    const char *type; // "spin" (default, min, max) or "check" (default 0 or 1)
    int defaultValue;
    int minimum;
    int maximum;
    void (*set)(const char *value); // the text after "value"
    int duringSearch;               // a running search takes it at once
};

const UciOption OPTIONS[] = {
    {"Hash", "spin", DEFAULT_HASH_MEGABYTES, 1, MAX_HASH_MEGABYTES, SetHash, 0},
    {"MultiPV", "spin", 1, 1, ROOT_LINE_COUNT, SetMultiPv, 1},
    {"Move Overhead", "spin", 0, 0, MAX_MOVE_OVERHEAD, SetOverhead, 0},
    {"Ponder", "check", 0, 0, 1, SetPonder, 0},
};

// The words of the line from "name" on: the option's name, up to the word "value", with single
// blanks, and the text after "value". 0 when a part is missing.
int ReadOptionLine(const char *line, char *name, size_t size, const char **value)
{
    static char storage[INPUT_LINE_SIZE];
    static char *words[MAX_LINE_WORDS];
    int count = SplitWords(line, storage, words, MAX_LINE_WORDS);
    if (count < 2 || !SameWordIgnoringCase(words[1], "name"))
        return 0;
    int at = 2;
    name[0] = '\0';
    for (; at < count && !SameWordIgnoringCase(words[at], "value"); at++) {
        if (strlen(name) + strlen(words[at]) + 2 > size)
            return 0;
        if (name[0] != '\0')
            strcat(name, " ");
        strcat(name, words[at]);
    }
    if (name[0] == '\0' || at + 1 >= count)
        return 0;
    *value = line + (words[at + 1] - storage); // the rest of the line, as sent
    return 1;
}

// The option the line names and its value, or none.
const UciOption *FindOption(const char *line, const char **value)
{
    char name[INPUT_LINE_SIZE];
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
        else
            Print("%d min %d max %d\n", option.defaultValue, option.minimum, option.maximum);
    }
}

void SetOptionCommand(const char *line)
{
    const char *value;
    const UciOption *option = FindOption(line, &value);
    if (option)
        option->set(value);
}

void SetOptionDuringSearch(const char *line)
{
    const char *value;
    const UciOption *option = FindOption(line, &value);
    if (option && option->duringSearch)
        option->set(value);
}
