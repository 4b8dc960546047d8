// The xboard commands that set the clock: the words of a line handed to the
// time control.
#include "driver/clock.h"

#include "io/words.h"
#include "search/timecontrol.h"

// The word at the index of the line (0 is the command word), or none when the
// line has fewer words; storage holds the words.
static const char *WordAt(const char *line, int index, char *storage)
{
    char *words[4];
    int count = SplitWords(line, storage, words, index + 1);
    return count > index ? words[index] : nullptr;
}

// "time N": the engine's remaining time in centiseconds.
void TimeCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    if (const char *centiseconds = WordAt(line, 1, storage))
        SetTimeFromClock(ClampToInt(TextToInt(centiseconds) * 10.0));
}

// "level MPS BASE INC": only the increment, in whole seconds, is used.
void LevelCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    if (const char *seconds = WordAt(line, 3, storage))
        SetTimeIncrement(TextToInt(seconds) * 1000.0);
}

// "st N": a fixed time per move in seconds, a fraction allowed.
void StCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    if (const char *seconds = WordAt(line, 1, storage))
        SetFixedTime(TextToDouble(seconds) * 1000.0);
}
