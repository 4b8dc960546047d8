// The input poll during a search: the command tables of the three modes, the
// hard time limit, the node limit, one line per call, and the end of input.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <string>
#include <unistd.h>

#include "board/fen.h"
#include "driver/game.h"
#include "io/console.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/timecontrol.h"

namespace
{

// Drives one poll of a running search without any search behind it: a test sets the mode, limits
// and counters in the global search state, feeds text as input, calls the poll and reads back the
// stop reason and the printed text. The stop reason is the poll's main result, and tests compare
// it with a table of expected values. Because that state is global and a stop reason once set
// stays, tables with independent rows call the set-up again for each row, and the set-up must come
// before the row's own settings, which it would otherwise wipe out.
struct PollTest : testing::Test {
    void SetUp() override
    {
        // Drops input left by an earlier row or test, so that a poll without a fed line has
        // nothing to read.
        FeedInput("");
        ResetGame();
        ResetSearch();
        ResetTimeControl();
        // 1,000,000 ms counted from a start time of now, so the clock cannot end the search in
        // tests that look at commands. Tests of the time limit overwrite this value afterwards.
        timeControl.hard = 1000000;
        searchStatus.startTime = PlatformMilliseconds();
    }
    void TearDown() override
    {
        // The state is shared by the whole process, so limits and stop reasons set here would
        // otherwise leak into whatever test runs next.
        ResetSearch();
        ResetTimeControl();
    }
    // Feeds one line, polls once, and returns what was printed.
    std::string Poll(const char *line)
    {
        // The newline completes the line. An empty argument therefore still feeds one empty line,
        // which is a different case from no input at all.
        FeedInput((std::string(line) + "\n").c_str());
        // Capture starts after feeding and ends right after the poll, so the returned text holds
        // just what this one call printed.
        testing::internal::CaptureStdout();
        PollSearch();
        return testing::internal::GetCapturedStdout();
    }
};

// Each row gives a mode, a line, and the expected stop reason and output. Near misses sit beside
// the accepted words to pin how far each may be shortened: analysis takes "st" but not "s", while
// thinking wants "stop" in full. The same word can also differ by mode: "new" abandons a search in
// thinking and EPD mode but restarts an analysis.
TEST_F(PollTest, CommandTablesOfTheThreeModes)
{
    const char *BOARD = "board printout"; // any text that begins with the printout
    struct {
        SearchMode mode;
        const char *line;
        StopReason stop;
        const char *output;
    } cases[] = {
        {MODE_THINK, "isready", STOP_NONE, "readyok\n"},
        {MODE_THINK, "isread", STOP_NONE, ""},
        {MODE_THINK, "?", STOP_ANSWER, ""},
        {MODE_THINK, "? now", STOP_ANSWER, ""},
        {MODE_THINK, "stop", STOP_ANSWER, ""},
        {MODE_THINK, "sto", STOP_NONE, ""},
        {MODE_THINK, "st", STOP_NONE, ""},
        {MODE_THINK, "stopp", STOP_NONE, ""},
        {MODE_THINK, "new", STOP_ABANDON, ""},
        {MODE_THINK, "ne", STOP_NONE, ""},
        {MODE_THINK, "result 1-0 {White mates}", STOP_ABANDON, ""},
        {MODE_THINK, "resul", STOP_NONE, ""},
        {MODE_THINK, "exit", STOP_NONE, ""},
        {MODE_THINK, "board", STOP_NONE, ""},
        // No move of the user can be played while the engine thinks on its own: refused aloud.
        {MODE_THINK, "e2e4", STOP_NONE, "Illegal move: e2e4\n"},
        {MODE_THINK, "usermove e2e4", STOP_NONE, "Illegal move: e2e4\n"},
        {MODE_THINK, "Nf3", STOP_NONE, "Illegal move: Nf3\n"},
        {MODE_THINK, "go", STOP_NONE, ""},
        {MODE_THINK, "ping 3", STOP_NONE, ""}, // answered after the move
        {MODE_THINK, "", STOP_NONE, ""},
        {MODE_ANALYSIS, "board", STOP_NONE, BOARD},
        {MODE_ANALYSIS, "b", STOP_NONE, BOARD},
        {MODE_ANALYSIS, "isready", STOP_NONE, "readyok\n"},
        {MODE_ANALYSIS, "exit", STOP_ABANDON, ""},
        {MODE_ANALYSIS, "ex", STOP_ABANDON, ""},
        {MODE_ANALYSIS, "e", STOP_NONE, ""},
        {MODE_ANALYSIS, "stop", STOP_ABANDON, ""},
        {MODE_ANALYSIS, "st", STOP_ABANDON, ""},
        {MODE_ANALYSIS, "s", STOP_NONE, ""},
        {MODE_ANALYSIS, "new", STOP_RESTART, ""},
        {MODE_ANALYSIS, "e2e4", STOP_RESTART, ""},
        {MODE_ANALYSIS, "ping 3", STOP_NONE, "pong 3\n"},
        {MODE_ANALYSIS, ".", STOP_NONE, ""},
        {MODE_ANALYSIS, "?", STOP_NONE, ""},
        {MODE_ANALYSIS, "result", STOP_NONE, ""},
        {MODE_EPD, "board", STOP_NONE, BOARD},
        {MODE_EPD, "isready", STOP_NONE, ""},
        {MODE_EPD, "exit", STOP_ABANDON, ""},
        {MODE_EPD, "ex", STOP_ABANDON, ""},
        {MODE_EPD, "new", STOP_ABANDON, ""},
        {MODE_EPD, "stop", STOP_NONE, ""},
        {MODE_EPD, "?", STOP_NONE, ""},
        {MODE_EPD, "result", STOP_NONE, ""},
    };
    for (const auto &c : cases) {
        // Clears the previous row's stop reason. Without this, a row expecting STOP_NONE after one
        // that ended in STOP_ANSWER would still see the old reason.
        SetUp();
        searchStatus.mode = c.mode;
        std::string output = Poll(c.line);
        EXPECT_EQ(searchStatus.stop, c.stop) << c.mode << " '" << c.line << "'";
        // Compares pointers, not text: rows that expect the board hold this very pointer, which
        // serves as a marker. For them the length alone is checked, more than 64 characters, so
        // the layout can change without touching the table.
        if (c.output == BOARD)
            EXPECT_GT(output.size(), 64u) << c.mode << " '" << c.line << "'";
        else
            EXPECT_EQ(output, c.output) << c.mode << " '" << c.line << "'";
        // Holds for ignored lines too. A line left in the input would be read again by the next
        // poll.
        EXPECT_EQ(InputAvailable(), 0) << "the line is consumed: " << c.line;
    }
}

// A row expecting 1 means the option had no effect, since 1 is the value after the reset. That
// covers EPD mode, other options, missing values and wrong keywords. The command word may lose its
// last letter, "setoptio", but not two.
TEST_F(PollTest, MultiPvDuringThinkingAndAnalysisOnly)
{
    struct {
        SearchMode mode;
        const char *line;
        int multiPV;
    } cases[] = {
        {MODE_THINK, "setoption name MultiPV value 3", 3},
        {MODE_ANALYSIS, "setoption name MultiPV value 4", 4},
        {MODE_EPD, "setoption name MultiPV value 5", 1},
        {MODE_THINK, "setoption name Hash value 64", 1},
        {MODE_THINK, "setoption name multipv value 3", 3},
        {MODE_ANALYSIS, "setoption NAME MultiPv VALUE 2", 2},
        {MODE_THINK, "setoption name MultiPV value", 1},
        {MODE_THINK, "setoption name MultiPV", 1},
        {MODE_THINK, "setoption", 1},
        {MODE_THINK, "setoption x MultiPV y 7 more", 1},
        {MODE_THINK, "setoption name MultiPV value 7 more", 7},
        {MODE_THINK, "setoptio name MultiPV value 6", 6},
        {MODE_THINK, "setopti name MultiPV value 3", 1},
        {MODE_ANALYSIS, "setoption name MultiPV value 500", 128}, // the announced maximum
        {MODE_THINK, "\tsetoption name\tMultiPV value 2", 2},
    };
    for (const auto &c : cases) {
        SetUp();
        searchStatus.mode = c.mode;
        // Setting the option is silent in each of these rows, even when the value is cut from 500
        // to 128.
        EXPECT_EQ(Poll(c.line), "");
        EXPECT_EQ(searchLimits.multiPV, c.multiPV) << c.line;
        EXPECT_EQ(searchStatus.stop, STOP_NONE) << c.line;
    }
}

// The limit is inclusive: with a limit of 64, an elapsed time of 64 stops and 10 does not. Zero
// and negative limits are already used up at the start, so they stop at once. Analysis runs on
// even at 100,000 ms.
TEST_F(PollTest, HardTimeLimitStopsThinkingAndTestPositionsOnly)
{
    struct {
        SearchMode mode;
        int hard;
        int elapsed;
        StopReason stop;
    } cases[] = {
        {MODE_THINK, 64, 64, STOP_ANSWER},      {MODE_THINK, 64, 1000, STOP_ANSWER},
        {MODE_THINK, 64, 10, STOP_NONE},        {MODE_EPD, 64, 64, STOP_ANSWER},
        {MODE_ANALYSIS, 64, 100000, STOP_NONE}, {MODE_THINK, 0, 0, STOP_ANSWER},
        {MODE_THINK, -5, 0, STOP_ANSWER},
    };
    for (const auto &c : cases) {
        SetUp();
        searchStatus.mode = c.mode;
        timeControl.hard = c.hard;
        // Moves the start into the past instead of sleeping. With 1000 elapsed, the poll sees a
        // search that began a second ago.
        searchStatus.startTime = PlatformMilliseconds() - c.elapsed;
        PollSearch();
        EXPECT_EQ(searchStatus.stop, c.stop) << c.mode << " " << c.hard << " " << c.elapsed;
    }
}

// Both node counters add up against the limit: 1024 + 1024 reaches 2048 and stops, 2047 + 0 does
// not. Passing the limit counts as well as meeting it, as 1024 against 1000 shows. A limit of 0
// means no limit, so 1 << 20 nodes go on.
TEST_F(PollTest, NodeLimitStopsThinkingAndTestPositionsOnly)
{
    struct {
        SearchMode mode;
        long long limit;
        int64_t nodes, qnodes;
        StopReason stop;
    } cases[] = {
        {MODE_THINK, 2048, 1024, 1024, STOP_ANSWER}, {MODE_THINK, 2048, 2047, 0, STOP_NONE},
        {MODE_THINK, 2048, 0, 3072, STOP_ANSWER},    {MODE_EPD, 1000, 1024, 0, STOP_ANSWER},
        {MODE_ANALYSIS, 1000, 4096, 0, STOP_NONE},   {MODE_THINK, 0, 1 << 20, 0, STOP_NONE},
    };
    for (const auto &c : cases) {
        SetUp();
        searchStatus.mode = c.mode;
        // Set after the reset and before the poll. No line is fed, so the stop can come from the
        // counters alone.
        searchLimits.nodes = c.limit;
        searchStatus.nodes = c.nodes;
        searchStatus.qnodes = c.qnodes;
        PollSearch();
        EXPECT_EQ(searchStatus.stop, c.stop) << c.mode << " " << c.limit << " " << c.nodes;
    }
}

TEST_F(PollTest, TheFirstReasonToEndSticks)
{
    // An abandon is not turned into a stop that would play a move, nor the reverse.
    searchStatus.mode = MODE_THINK;
    searchStatus.stop = STOP_ABANDON;
    Poll("stop");
    EXPECT_EQ(searchStatus.stop, STOP_ABANDON);
    // A limit of 0 has already run out, so this poll has a time stop to report, and the earlier
    // abandon must still stand.
    timeControl.hard = 0;
    PollSearch();
    EXPECT_EQ(searchStatus.stop, STOP_ABANDON);

    // Needed for more than the stop reason: the hard limit is still 0 from above and would itself
    // give STOP_ANSWER, hiding what "new" does.
    SetUp();
    searchStatus.mode = MODE_THINK;
    searchStatus.stop = STOP_ANSWER;
    Poll("new");
    EXPECT_EQ(searchStatus.stop, STOP_ANSWER);

    // A time stop and "new" read in the same call: the time stop came first.
    SetUp();
    searchStatus.mode = MODE_THINK;
    // Makes the clock run out in the same poll that reads "new". STOP_ABANDON here would mean the
    // command was handled before the time check.
    timeControl.hard = 0;
    Poll("new");
    EXPECT_EQ(searchStatus.stop, STOP_ANSWER);
}

TEST_F(PollTest, OneLinePerCall)
{
    searchStatus.mode = MODE_THINK;
    // Both lines are waiting at once. The first poll must answer "isready" and leave "stop"
    // unread, which the input check after it confirms.
    FeedInput("isready\nstop\n");
    testing::internal::CaptureStdout();
    PollSearch();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_EQ(searchStatus.stop, STOP_NONE);
    EXPECT_EQ(InputAvailable(), 1);
    PollSearch();
    EXPECT_EQ(searchStatus.stop, STOP_ANSWER);
    EXPECT_EQ(InputAvailable(), 0);
    // Without input a poll only looks.
    searchStatus.stop = STOP_NONE;
    // With the input used up, the poll must return without waiting for a line and without setting
    // a reason.
    PollSearch();
    EXPECT_EQ(searchStatus.stop, STOP_NONE);
}

// The poll itself ends the process on "quit", so each mode runs in a child process. Should the
// poll return, the child exits with 7 and the expected code 0 is missed.
TEST_F(PollTest, QuitEndsTheProcessWithZero)
{
    for (SearchMode mode : {MODE_THINK, MODE_ANALYSIS, MODE_EPD}) {
        searchStatus.mode = mode;
        EXPECT_EXIT(
            {
                FeedInput("quit\n");
                PollSearch();
                exit(7);
            },
            testing::ExitedWithCode(0), "")
            << mode;
    }
}

// The child's memory is lost when it ends, so the stop reason travels back as its exit code. Code
// 9 means the pipe could not be made, and 8 that a second poll changed the reason. The parent's
// own stop reason stays untouched, so the rows need no new set-up.
TEST_F(PollTest, EndOfInputActsAsTheModesStop)
{
    struct {
        SearchMode mode;
        StopReason stop;
    } cases[] = {
        {MODE_THINK, STOP_ANSWER}, {MODE_ANALYSIS, STOP_ABANDON}, {MODE_EPD, STOP_ABANDON}};
    for (const auto &c : cases) {
        searchStatus.mode = c.mode;
        // In a child: standard input becomes a pipe whose writer is gone.
        EXPECT_EXIT(
            {
                int fds[2];
                if (pipe(fds) != 0)
                    exit(9);
                close(fds[1]);
                dup2(fds[0], 0);
                PollSearch();
                int first = searchStatus.stop;
                PollSearch(); // later polls find nothing more to read
                exit(first == searchStatus.stop ? first : 8);
            },
            testing::ExitedWithCode(c.stop), "")
            << c.mode;
    }
}

// An analysis follows the game: the game position changes at once, as the
// command loop changes it, and the search is told to start again; a refused
// move leaves both alone. The rows run in order on one game.
TEST_F(PollTest, AnalysisFollowsTheGame)
{
    // The expected positions are compared as whole FEN strings, so side to move, castling rights,
    // en passant square and move number are checked along with the pieces. The en passant square
    // is written after a double step even when no pawn can capture there, as e3 in the next
    // string.
    const char *START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char *E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    const char *E4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    const char *KINGS = "7k/8/8/8/8/8/8/K7 w - - 0 1";
    // Each row starts from the position the row before it left. "u" takes back one move, from E4E5
    // to E4, while "remove" takes back two, from E4E5 to START, which is why e7e5 is played again
    // between them.
    struct {
        const char *line;
        StopReason stop;
        const char *output;
        const char *fen;
    } cases[] = {
        {"e2e4", STOP_RESTART, "", E4},
        {"usermove e7e5", STOP_RESTART, "", E4E5},
        {"d7d5", STOP_NONE, "Illegal move: d7d5\n", E4E5},          // the side not to move's
        {"e1e3", STOP_NONE, "Illegal move: e1e3\n", E4E5},          // no such move
        {"usermove e8e7", STOP_NONE, "Illegal move: e8e7\n", E4E5}, // not White's
        {"usermove", STOP_NONE, "Illegal move: \n", E4E5},
        {"usermove x", STOP_NONE, "Illegal move: x\n", E4E5},
        {"e3e4", STOP_NONE, "Illegal move: e3e4\n", E4E5}, // from an empty square
        {"Nc3", STOP_NONE, "Illegal move: Nc3\n", E4E5},   // not in coordinates
        {"x", STOP_NONE, "", E4E5},                        // no move at all: dropped
        {"ping 12", STOP_NONE, "pong 12\n", E4E5},
        {".", STOP_NONE, "", E4E5},
        {"u", STOP_RESTART, "", E4}, // the loop's abbreviation of "undo"
        {"usermove e7e5", STOP_RESTART, "", E4E5},
        {"remove", STOP_RESTART, "", START},
        {"setboard 7k/8/8/8/8/8/8/K7 w - - 0 1", STOP_RESTART, "", KINGS},
        {"setboard 8/8/8/8/8/8/8/K7 w - - 0 1", STOP_NONE,
         "info string illegal position: not one black king\n",
         KINGS}, // refused: nothing to analyse again
        {"new", STOP_RESTART, "", START},
    };
    searchStatus.mode = MODE_ANALYSIS;
    char fen[FEN_BUFFER_SIZE];
    for (const auto &c : cases) {
        // Only the stop reason is cleared, since a full set-up would reset the game the rows build
        // on. Left alone, the restart from one accepted move would stick and show up in the
        // refused moves after it.
        searchStatus.stop = STOP_NONE;
        EXPECT_EQ(Poll(c.line), c.output) << c.line;
        EXPECT_EQ(searchStatus.stop, c.stop) << c.line;
        // Checked after refused lines too, where the string must equal that of the row before.
        EXPECT_STREQ(WriteFen(game.position, fen), c.fen) << c.line;
    }
}

} // namespace
