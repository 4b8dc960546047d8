// The time of one search: the budget from the clock and the two limits.
#include "search/timecontrol.h"

#include <climits>

#include "io/console.h"
#include "platform/platform.h"
#include "search/control.h"

// A search started before any time command stops at the first poll after
// 64 ms: a move typed at a console gets a quick answer.
TimeControl timeControl = {2000, 64, 0};

// The limits that LiftTimeLimits set aside.
static TimeControl keptLimits;

// Not part of the limits: a new game keeps it.
static int moveOverhead = 0;

// As at start-up.
void ResetTimeControl()
{
    timeControl = {2000, 64, 0};
}

// NaN counts as 0; the ends of the int range take everything beyond them.
int ClampToInt(double value)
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
    if (console.log)
        LogOnly("CalcTimePErMove: rest = %d, inc = %d ==> time = %d\n", rest, increment, result);
    return result;
}

// A pipe or a network that delays every move by the overhead leaves that much
// less on the clock than the front end says.
void SetMoveOverhead(int milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    if (milliseconds > MAX_MOVE_OVERHEAD)
        milliseconds = MAX_MOVE_OVERHEAD;
    moveOverhead = milliseconds;
}

// Sets both limits from the time left on the clock, in milliseconds.
void SetTimeFromClock(int rest)
{
    if (moveOverhead > 0)
        rest = ClampToInt((double)rest - moveOverhead);
    int t = CalcTimePerMove(rest, timeControl.increment);
    timeControl.soft = t;
    timeControl.hard = ClampToInt(2.0 * t);
}

// The increment added to the clock after every move, in milliseconds.
void SetTimeIncrement(double milliseconds)
{
    timeControl.increment = ClampToInt(milliseconds);
}

// A fixed time for every move: both limits the same.
void SetFixedTime(double milliseconds)
{
    int t = ClampToInt(milliseconds);
    timeControl.soft = t;
    timeControl.hard = t;
}

// The limits set aside keep the increment, which a lifted search does not use.
void LiftTimeLimits()
{
    keptLimits = timeControl;
    timeControl.soft = NO_TIME_LIMIT;
    timeControl.hard = NO_TIME_LIMIT;
}

// Puts back the limits of before LiftTimeLimits.
void RestoreTimeLimits()
{
    timeControl.soft = keptLimits.soft;
    timeControl.hard = keptLimits.hard;
}

// The clock of the move starts when the move is played; the search's own clock
// runs on from its start, for the lines it prints.
void ResumeTimeLimits(int elapsed)
{
    timeControl.soft = ClampToInt((double)keptLimits.soft + elapsed);
    timeControl.hard = ClampToInt((double)keptLimits.hard + elapsed);
}

// The search's clock started at its beginning.
int ElapsedMilliseconds()
{
    return PlatformMilliseconds() - searchStatus.startTime;
}

// No new iteration is begun once this is 1.
int SoftLimitPassed()
{
    return ElapsedMilliseconds() >= timeControl.soft;
}

// The poll stops the search once this is 1.
int HardLimitPassed()
{
    return ElapsedMilliseconds() >= timeControl.hard;
}
