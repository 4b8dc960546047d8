// The input poll during a search: the command tables of the three modes, the
// hard time limit, the node limit, one line per call, and the end of input.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <string>
#include <unistd.h>

#include "board/fen.h"
#include "driver/console.h"
#include "driver/engine.h"
#include "driver/poll.h"
#include "driver/timectl.h"
#include "platform/platform.h"
#include "search/search.h"

namespace
{

// Drives CheckInput without a running search: a test sets the globals the poll reads (searchMode,
// the two limits, the node counters, startTime), feeds text as standard input, and then reads
// stopState. There 0 lets the search go on, 1 abandons it, and 2 ends it with a move to play. The
// value sticks once set, so the table loops call SetUp again for each row. SetUp leaves searchMode
// and multiPV alone, so a test has to set searchMode itself before it polls.
struct PollTest : testing::Test {
    // Taken when the fixture is constructed, before SetUp overwrites the limit, so repeated SetUp
    // calls in a test can't spoil the values TearDown restores.
    int savedHard = hardTimeLimit;
    int savedMultiPV = multiPV;
    void SetUp() override
    {
        FeedInput("");
        // Created once and not freed in TearDown, so later tests and repeated SetUp calls share
        // the same position.
        if (!gamePosition) {
            gamePosition = NewPosition();
            SetStartPosition(gamePosition);
        }
        // Far beyond the run time of a test, so that only rows that lower it meet the time limit.
        // Zero would not switch the limit off but stop at once.
        hardTimeLimit = 1000000;
        searchNodeLimit = 0;
        stopState = 0;
        nodes = qnodes = 0;
        startTime = PlatformMilliseconds();
    }
    void TearDown() override
    {
        hardTimeLimit = savedHard;
        multiPV = savedMultiPV;
        searchNodeLimit = 0;
        stopState = 0;
    }
    // Feeds one line, polls once, and returns what was printed.
    std::string Poll(const char *line)
    {
        // The newline completes the line, so an empty argument still feeds a blank line, which is
        // not the same as having no input.
        FeedInput((std::string(line) + "\n").c_str());
        testing::internal::CaptureStdout();
        CheckInput();
        return testing::internal::GetCapturedStdout();
    }
};

// The rows pin how much of a word each mode needs: "st" ends an analysis but does nothing while
// thinking, where "stop" must be whole and "stopp" is refused.
TEST_F(PollTest, CommandTablesOfTheThreeModes)
{
    const char *BOARD = "board printout"; // any text that begins with the printout
    struct {
        int mode;
        const char *line;
        int stop;
        const char *output;
    } cases[] = {
        {MODE_THINK, "isready", 0, "readyok\n"},
        {MODE_THINK, "isread", 0, ""},
        {MODE_THINK, "?", 2, ""},
        {MODE_THINK, "? now", 2, ""},
        {MODE_THINK, "stop", 2, ""},
        {MODE_THINK, "sto", 0, ""},
        {MODE_THINK, "st", 0, ""},
        {MODE_THINK, "stopp", 0, ""},
        {MODE_THINK, "new", 1, ""},
        {MODE_THINK, "ne", 0, ""},
        {MODE_THINK, "result 1-0 {White mates}", 1, ""},
        {MODE_THINK, "resul", 0, ""},
        {MODE_THINK, "exit", 0, ""},
        {MODE_THINK, "board", 0, ""},
        {MODE_THINK, "e2e4", 0, ""},
        {MODE_THINK, "go", 0, ""},
        {MODE_THINK, "ping 3", 0, ""},
        {MODE_THINK, "", 0, ""},
        {MODE_ANALYSIS, "board", 0, BOARD},
        {MODE_ANALYSIS, "b", 0, BOARD},
        {MODE_ANALYSIS, "isready", 0, "readyok\n"},
        {MODE_ANALYSIS, "exit", 1, ""},
        {MODE_ANALYSIS, "ex", 1, ""},
        {MODE_ANALYSIS, "e", 0, ""},
        {MODE_ANALYSIS, "stop", 1, ""},
        {MODE_ANALYSIS, "st", 1, ""},
        {MODE_ANALYSIS, "s", 0, ""},
        {MODE_ANALYSIS, "new", 1, ""},
        {MODE_ANALYSIS, "?", 0, ""},
        {MODE_ANALYSIS, "result", 0, ""},
        {MODE_EPD, "board", 0, BOARD},
        {MODE_EPD, "isready", 0, ""},
        {MODE_EPD, "exit", 1, ""},
        {MODE_EPD, "ex", 1, ""},
        {MODE_EPD, "new", 1, ""},
        {MODE_EPD, "stop", 0, ""},
        {MODE_EPD, "?", 0, ""},
        {MODE_EPD, "result", 0, ""},
    };
    for (const auto &c : cases) {
        SetUp();
        searchMode = c.mode;
        std::string output = Poll(c.line);
        EXPECT_EQ(stopState, c.stop) << c.mode << " '" << c.line << "'";
        // Compares pointers, not text: a row asks for the length check only by naming BOARD
        // itself.
        if (c.output == BOARD)
            EXPECT_GT(output.size(), 64u) << c.mode << " '" << c.line << "'";
        else
            EXPECT_EQ(output, c.output) << c.mode << " '" << c.line << "'";
        // Holds for ignored commands too; a line left behind would be read by the next poll.
        EXPECT_EQ(InputAvailable(), 0) << "the line is consumed: " << c.line;
    }
}

// Words count by position: the third must be exactly "MultiPV" and the fifth is the value, while
// the second and fourth are not checked, so "setoption x MultiPV y 7 more" gives 7. Eight letters
// of the command are enough: "setoptio" works, "setopti" does not.
TEST_F(PollTest, MultiPvDuringThinkingAndAnalysisOnly)
{
    struct {
        int mode;
        const char *line;
        int multiPV;
    } cases[] = {
        {MODE_THINK, "setoption name MultiPV value 3", 3},
        {MODE_ANALYSIS, "setoption name MultiPV value 4", 4},
        {MODE_EPD, "setoption name MultiPV value 5", 1},
        {MODE_THINK, "setoption name Hash value 64", 1},
        {MODE_THINK, "setoption name multipv value 3", 1},
        {MODE_THINK, "setoption name MultiPV value", 1},
        {MODE_THINK, "setoption name MultiPV", 1},
        {MODE_THINK, "setoption", 1},
        {MODE_THINK, "setoption x MultiPV y 7 more", 7},
        {MODE_THINK, "setoptio name MultiPV value 6", 6},
        {MODE_THINK, "setopti name MultiPV value 3", 1},
    };
    for (const auto &c : cases) {
        // SetUp does not reset this, and without it the MODE_EPD row would still see the 4 of the
        // row before.
        multiPV = 1;
        SetUp();
        searchMode = c.mode;
        EXPECT_EQ(Poll(c.line), "");
        EXPECT_EQ(multiPV, c.multiPV) << c.line;
        EXPECT_EQ(stopState, 0) << c.line;
    }
}

// The limit is reached at equality: 64 ms of 64 stops, 10 ms does not. Limits of 0 and -5 stop
// with no time elapsed.
TEST_F(PollTest, HardTimeLimitStopsThinkingAndTestPositionsOnly)
{
    struct {
        int mode;
        int hard;
        int elapsed;
        int stop;
    } cases[] = {
        {MODE_THINK, 64, 64, 2}, {MODE_THINK, 64, 1000, 2},      {MODE_THINK, 64, 10, 0},
        {MODE_EPD, 64, 64, 2},   {MODE_ANALYSIS, 64, 100000, 0}, {MODE_THINK, 0, 0, 2},
        {MODE_THINK, -5, 0, 2},
    };
    for (const auto &c : cases) {
        SetUp();
        searchMode = c.mode;
        // Must follow SetUp, which puts the large limit back.
        hardTimeLimit = c.hard;
        // Moves the start into the past instead of sleeping. Further delay only adds to the
        // elapsed time, so the 64 of 64 row cannot fall short.
        startTime = PlatformMilliseconds() - c.elapsed;
        CheckInput();
        EXPECT_EQ(stopState, c.stop) << c.mode << " " << c.hard << " " << c.elapsed;
    }
}

// The limit applies to the sum of both counters: 1024 + 1024 reaches 2048, while 2047 + 0 does
// not. Unlike the time limit, 0 means no limit, so 1 << 20 nodes go on.
TEST_F(PollTest, NodeLimitStopsThinkingAndTestPositionsOnly)
{
    struct {
        int mode;
        long long limit;
        int64_t nodes, qnodes;
        int stop;
    } cases[] = {
        {MODE_THINK, 2048, 1024, 1024, 2}, {MODE_THINK, 2048, 2047, 0, 0},
        {MODE_THINK, 2048, 0, 3072, 2},    {MODE_EPD, 1000, 1024, 0, 2},
        {MODE_ANALYSIS, 1000, 4096, 0, 0}, {MODE_THINK, 0, 1 << 20, 0, 0},
    };
    for (const auto &c : cases) {
        SetUp();
        searchMode = c.mode;
        searchNodeLimit = c.limit;
        nodes = c.nodes;
        qnodes = c.qnodes;
        CheckInput();
        EXPECT_EQ(stopState, c.stop) << c.mode << " " << c.limit << " " << c.nodes;
    }
}

TEST_F(PollTest, TheFirstReasonToEndSticks)
{
    // An abandon is not turned into a stop that would play a move, nor the reverse.
    searchMode = MODE_THINK;
    stopState = 1;
    Poll("stop");
    EXPECT_EQ(stopState, 1);
    // On its own this would give 2, so the 1 that remains shows that the time check respects an
    // earlier reason as well.
    hardTimeLimit = 0;
    CheckInput();
    EXPECT_EQ(stopState, 1);

    SetUp();
    stopState = 2;
    Poll("new");
    EXPECT_EQ(stopState, 2);

    // A time stop and "new" read in the same call: the time stop came first.
    SetUp();
    hardTimeLimit = 0;
    Poll("new");
    EXPECT_EQ(stopState, 2);
}

TEST_F(PollTest, OneLinePerCall)
{
    searchMode = MODE_THINK;
    FeedInput("isready\nstop\n");
    testing::internal::CaptureStdout();
    CheckInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_EQ(stopState, 0);
    // The "stop" line is still waiting, which shows that the first poll did not read it and drop
    // it.
    EXPECT_EQ(InputAvailable(), 1);
    CheckInput();
    EXPECT_EQ(stopState, 2);
    EXPECT_EQ(InputAvailable(), 0);
    // Without input a poll only looks.
    stopState = 0;
    CheckInput();
    EXPECT_EQ(stopState, 0);
}

// EXPECT_EXIT runs the block in a child process, so quitting does not end the test run. The
// exit(7) is reached only if CheckInput returns, which tells that case from the expected 0.
TEST_F(PollTest, QuitEndsTheProcessWithZero)
{
    for (int mode : {MODE_THINK, MODE_ANALYSIS, MODE_EPD}) {
        searchMode = mode;
        EXPECT_EXIT(
            {
                FeedInput("quit\n");
                CheckInput();
                exit(7);
            },
            testing::ExitedWithCode(0), "")
            << mode;
    }
}

TEST_F(PollTest, EndOfInputActsAsTheModesStop)
{
    // For MODE_EPD this is the result of "exit", since a typed "stop" does nothing in that mode.
    struct {
        int mode, stop;
    } cases[] = {{MODE_THINK, 2}, {MODE_ANALYSIS, 1}, {MODE_EPD, 1}};
    for (const auto &c : cases) {
        // Set before the child starts, which inherits it along with the stopState of 0 from SetUp.
        // The child's own changes never reach this process, so it reports stopState as its exit
        // code; 8 means the second poll changed it, and 9 that no pipe could be made.
        searchMode = c.mode;
        // In a child: standard input becomes a pipe whose writer is gone.
        EXPECT_EXIT(
            {
                int fds[2];
                if (pipe(fds) != 0)
                    exit(9);
                close(fds[1]);
                dup2(fds[0], 0);
                CheckInput();
                int first = stopState;
                CheckInput(); // later polls find nothing more to read
                exit(first == stopState ? first : 8);
            },
            testing::ExitedWithCode(c.stop), "")
            << c.mode;
    }
}

} // namespace
