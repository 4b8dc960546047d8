// The time of one search: the budget from the clock, the soft limit (no new
// iteration after it) and the hard limit (the poll stops the search).
#pragma once

// A search without a clock: a day.
const int NO_TIME_LIMIT = 86400000;

// The limits in milliseconds after the start of a search, and the clock's increment.
struct TimeControl {
    int soft;      // no new iteration is begun after it
    int hard;      // the poll stops the search
    int increment; // added to the clock after every move ("level", "winc", "binc")
};
extern TimeControl timeControl;

// The limits before any time command.
void ResetTimeControl();

// Clamps a wide value into the range of the limits, so that huge clock values
// from a front end cannot overflow.
int ClampToInt(double value);
int CalcTimePerMove(int rest, int increment);
void SetTimeFromClock(int rest); // soft = budget, hard = 2 x budget
// The front end's lag ("Move Overhead"), in milliseconds, taken off every clock
// before its budget is computed; 0 until set, kept across games.
const int MAX_MOVE_OVERHEAD = 5000;
void SetMoveOverhead(int milliseconds); // clamped to 0 ... MAX_MOVE_OVERHEAD
void SetTimeIncrement(double milliseconds);
void SetFixedTime(double milliseconds); // soft = hard
// For one search without a clock ("go depth N" alone): both limits NO_TIME_LIMIT
// until RestoreTimeLimits puts back the ones set before.
void LiftTimeLimits();
void RestoreTimeLimits();
// Puts them back counted from the given milliseconds after the start of the
// search: a pondering search whose move was played ("ponderhit").
void ResumeTimeLimits(int elapsed);

// Milliseconds since the search began.
int ElapsedMilliseconds();
// 1 once the search has run for its soft, or its hard, limit.
int SoftLimitPassed();
int HardLimitPassed();
