// The xboard commands that set the clock: the words of a line handed to the
// time control.
#include "driver/clock.h"

#include "io/words.h"
#include "search/timecontrol.h"

// "time N": the engine's remaining time in centiseconds.
void TimeCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[3];
    if (SplitWords(line, storage, words, 3) < 2)
        return;
    SetTimeFromClock(ClampToInt(TextToInt(words[1]) * 10.0));
}

// "level MPS BASE INC": only the increment, in whole seconds, is used.
void LevelCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[5];
    if (SplitWords(line, storage, words, 5) < 4)
        return;
    SetTimeIncrement(TextToInt(words[3]) * 1000.0);
}

// "st N": a fixed time per move in seconds, a fraction allowed.
void StCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[3];
    if (SplitWords(line, storage, words, 3) < 2)
        return;
    SetFixedTime(TextToDouble(words[1]) * 1000.0);
}
