// The xboard commands that set the clock: the words of a line handed to the
// time control.
#include "driver/clock.h"

#include "io/words.h"
#include "search/timecontrol.h"

// The word at the index of the line (0 is the command word) and the text after it, or none when
// the line has fewer words: the numbers are read from its start.
static const char *WordAt(const char *line, int index)
{
    const char *word = SkipBlanks(line);
    for (int i = 0; i < index && *word != '\0'; i++)
        word = SkipBlanks(SkipWord(word));
    return *word != '\0' ? word : nullptr;
}

// "time N": the engine's remaining time in centiseconds.
void TimeCommand(const char *line)
{
    if (const char *centiseconds = WordAt(line, 1))
        SetTimeFromClock(ClampToInt(TextToInt(centiseconds) * 10.0));
}

// "level MPS BASE INC": only the increment, in whole seconds, is used.
void LevelCommand(const char *line)
{
    if (const char *seconds = WordAt(line, 3))
        SetTimeIncrement(TextToInt(seconds) * 1000.0);
}

// "st N": a fixed time per move in seconds, a fraction allowed.
void StCommand(const char *line)
{
    if (const char *seconds = WordAt(line, 1))
        SetFixedTime(TextToDouble(seconds) * 1000.0);
}
