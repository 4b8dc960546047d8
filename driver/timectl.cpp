// Time limits of a search and the commands of both protocols that set them.
#include "driver/timectl.h"

#include <climits>

#include "driver/console.h"

// A search started before any time command stops at the first poll after
// 64 ms: a move typed at a console gets a quick answer.
int softTimeLimit = 2000;
int hardTimeLimit = 64;
int timeIncrement = 0;

int searchDepthLimit;
long long searchNodeLimit;
int xboardDepthLimit;
int searchInfinite;

// Clamps a wide value into the range of the limits, so that huge clock values
// from a front end cannot overflow.
static int ClampToInt(double value)
{
    if (!(value == value)) // not a number
        return 0;
    if (value >= (double)INT_MAX)
        return INT_MAX;
    if (value <= (double)INT_MIN)
        return INT_MIN;
    return (int)value;
}

// The budget for one move: a fortieth of the rest, plus most of the increment
// while more than ten seconds are left.
int CalcTimePerMove(int rest, int increment)
{
    double t = rest / 40.0;
    if (rest > 10000)
        t = rest / 40.0 + increment * 0.9;
    int result = ClampToInt(t);
    if (logFile)
        LogOnly("CalcTimePErMove: rest = %d, inc = %d ==> time = %d\n", rest, increment, result);
    return result;
}

// Sets both limits from the time left on the clock, in milliseconds.
void SetTimeFromClock(int rest)
{
    int t = CalcTimePerMove(rest, timeIncrement);
    softTimeLimit = t;
    hardTimeLimit = ClampToInt(2.0 * t);
}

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
    timeIncrement = ClampToInt(TextToInt(words[3]) * 1000.0);
}

// "st N": a fixed time per move in seconds, a fraction allowed.
void StCommand(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[3];
    if (SplitWords(line, storage, words, 3) < 2)
        return;
    int t = ClampToInt(TextToDouble(words[1]) * 1000.0);
    softTimeLimit = t;
    hardTimeLimit = t;
}
