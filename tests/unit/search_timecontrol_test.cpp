// Time management: the budget formula, the commands that set the limits, and
// the trace line that goes to the log alone.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "driver/xboard.h"
#include "io/console.h"
#include "search/timecontrol.h"

namespace
{

// Resetting on both sides keeps limits and increments from leaking between tests. The tables below
// show the state after a reset: soft 2000, hard 64, increment 0.
struct TimeTest : testing::Test {
    void SetUp() override { ResetTimeControl(); }
    void TearDown() override { ResetTimeControl(); }
};

TEST_F(TimeTest, BudgetFormula)
{
    // The budget is a fortieth of the rest plus nine tenths of the increment, truncated toward
    // zero: 60000 / 40 + 0.9 * 2000 = 3300. The increment counts only when the rest is above
    // 10000.
    struct {
        int rest, increment, budget;
    } cases[] = {
        {60000, 0, 1500},
        {60000, 2000, 3300},
        {10000, 5000, 250},  // ten seconds or less: the increment is ignored
        {10010, 1000, 1150}, // 250.25 + 900, truncated
        {10001, 1, 250},     // 250.025 + 0.9
        {39, 0, 0},
        {-4000, 3000, -100},             // a negative rest gives a negative budget
        {-81, 0, -2},                    // truncated toward zero
        {INT_MAX, INT_MAX, 1986422373},  // 53,687,091.175 + 1,932,735,282.3
        {INT_MAX, INT_MIN, -1879048192}, // wide values stay in range
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcTimePerMove(c.rest, c.increment), c.budget) << c.rest << " " << c.increment;
}

TEST_F(TimeTest, CommandsSetTheLimits)
{
    // The values expected after one command, in milliseconds. Steps of a case share their state,
    // so an increment set by "level" shows in the "time" that follows.
    struct Step {
        const char *line;
        int soft, hard, increment;
    };
    // "time" counts hundredths of a second: 1001 is 10010 ms, so with a one-second increment soft
    // is 250.25 + 900 = 1150 and hard twice that. "level" changes only the increment, and "st"
    // sets both limits to the same value. A missing argument changes nothing, one that is no
    // number reads as 0, and values out of range stop at the int limits.
    struct {
        const char *name;
        std::initializer_list<Step> steps;
    } cases[] = {
        {"time", {{"time 6000", 1500, 3000, 0}}},
        {"level then time", {{"level 40 5 2", 2000, 64, 2000}, {"time 6000", 3300, 6600, 2000}}},
        {"time at ten seconds", {{"level 0 1 7", 2000, 64, 7000}, {"time 1000", 250, 500, 7000}}},
        {"time just above", {{"level 0 1 1", 2000, 64, 1000}, {"time 1001", 1150, 2300, 1000}}},
        {"time without a number", {{"time", 2000, 64, 0}, {"time abc", 0, 0, 0}}},
        {"huge time", {{"time 99999999999", 53687091, 107374182, 0}}},
        {"negative time", {{"time -400", -100, -200, 0}}},
        {"level with three words", {{"level 40 5", 2000, 64, 0}}},
        {"level with a fraction",
         {{"level 40 5 2", 2000, 64, 2000}, {"level 0 2 0.5", 2000, 64, 0}}},
        {"level with a huge increment", {{"level 0 0 9999999", 2000, 64, INT_MAX}}},
        {"st", {{"st 2.5", 2500, 2500, 0}}},
        {"st tiny", {{"st 0.0015", 1, 1, 0}}},
        {"st without a number", {{"st", 2000, 64, 0}, {"st x", 0, 0, 0}}},
        {"st huge", {{"st 1e20", INT_MAX, INT_MAX, 0}}},
        {"st hugely negative", {{"st -1e300", INT_MIN, INT_MIN, 0}}},
        {"st not a number", {{"st nan", 0, 0, 0}}},
        {"st infinite", {{"st inf", INT_MAX, INT_MAX, 0}}},
        {"blanks between words", {{"time    6000", 1500, 3000, 0}}},
    };
    for (const auto &c : cases) {
        // The reset is per case and not per step, or the increment from "level" would be lost
        // before "time" uses it.
        SetUp();
        for (const Step &s : c.steps) {
            // The first letter is enough to choose the handler, since the three commands begin
            // differently; a new command in the table needs its own branch here.
            if (s.line[0] == 't')
                TimeCommand(s.line);
            else if (s.line[0] == 'l')
                LevelCommand(s.line);
            else
                StCommand(s.line);
            EXPECT_EQ(timeControl.soft, s.soft) << c.name << ": " << s.line;
            EXPECT_EQ(timeControl.hard, s.hard) << c.name << ": " << s.line;
            EXPECT_EQ(timeControl.increment, s.increment) << c.name << ": " << s.line;
        }
    }
}

TEST_F(TimeTest, ClockBudgetDoublesIntoTheHardLimitWithoutOverflow)
{
    timeControl.increment = 1000;
    // 60000 / 40 + 0.9 * 1000 = 2400, and the hard limit is twice that.
    SetTimeFromClock(60000);
    EXPECT_EQ(timeControl.soft, 2400);
    EXPECT_EQ(timeControl.hard, 4800);

    timeControl.increment = INT_MAX;
    SetTimeFromClock(INT_MAX);
    EXPECT_EQ(timeControl.soft, 1986422373);
    // Twice 1986422373 doesn't fit in an int, so the hard limit stops at INT_MAX.
    EXPECT_EQ(timeControl.hard, INT_MAX);
}

TEST_F(TimeTest, MoveOverheadComesOffTheClockFirst)
{
    // The overhead is held to 0..5000 and taken from the clock before the division: 9999 counts as
    // 5000, and 95000 / 40 = 2375. At INT_MIN the subtraction stops at the end of the range,
    // giving INT_MIN / 40.
    struct {
        int overhead, clock, soft;
    } cases[] = {
        {0, 100000, 2500},          // the default changes nothing
        {100, 100000, 2497},        // 99,900 / 40
        {-5, 100000, 2500},         // below the range: none
        {9999, 100000, 2375},       // above it: 5,000
        {5000, 4000, -25},          // more than the clock: a budget below zero, as for "time -100"
        {5000, INT_MIN, -53687091}, // no overflow at the end of the range
        {1, INT_MAX, 53687091},
    };
    for (const auto &c : cases) {
        // Each call replaces the overhead of the case before. The increment stays 0, so soft shows
        // the clock's share alone.
        SetMoveOverhead(c.overhead);
        SetTimeFromClock(c.clock);
        EXPECT_EQ(timeControl.soft, c.soft) << c.overhead << " " << c.clock;
    }
    // The xboard clock is a clock like any other.
    SetMoveOverhead(500);
    TimeCommand("time 6000");
    // 60000 - 500 = 59500, and 59500 / 40 = 1487.5 is truncated.
    EXPECT_EQ(timeControl.soft, 1487);
    // Back to the default, so that later budgets are worked out from the whole clock.
    SetMoveOverhead(0);
}

TEST_F(TimeTest, TraceGoesToTheLogAlone)
{
    // The log is a global, so the old stream is kept and put back at the end of the check.
    FILE *saved = console.log;
    console.log = tmpfile();
    ASSERT_NE(console.log, nullptr);
    testing::internal::CaptureStdout();
    timeControl.increment = 2000;
    TimeCommand("time 6000");
    // The increment is traced even though a rest this short leaves it out of the budget: 1000 / 40
    // = 25.
    CalcTimePerMove(1000, 500);
    StCommand("st 3"); // no budget from a clock, no trace
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen, "");

    // A stream that was just written must be repositioned before it can be read; this also goes
    // back to the first line.
    rewind(console.log);
    char text[512] = {0};
    // One byte is held back for the terminating zero set below.
    size_t length = fread(text, 1, sizeof text - 1, console.log);
    text[length] = 0;
    // Compares the whole log, so a third line from "st" would fail here too. The spelling of the
    // prefix is part of the expected text.
    EXPECT_STREQ(text, "CalcTimePErMove: rest = 60000, inc = 2000 ==> time = 3300\n"
                       "CalcTimePErMove: rest = 1000, inc = 500 ==> time = 25\n");
    fclose(console.log);
    console.log = saved;

    // Without a log nothing is written anywhere.
    testing::internal::CaptureStdout();
    CalcTimePerMove(60000, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
