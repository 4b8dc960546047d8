// The search output: the xboard thinking line with its move numbers and mate
// marks, the UCI info lines with their score forms, ranking and speed, and a MultiPV beyond the
// lines there are.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "io/console.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/multipv.h"
#include "search/output.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

Move M(int from, int to, int piece, int captured = 0, int promotion = 0)
{
    return ComposeMove(from, to, piece, captured, promotion);
}

// Squares by name, a8 = 0 ... h1 = 63.
// The text with every number after "time " replaced by T, for lines whose time varies.
std::string WithoutTimes(std::string text)
{
    size_t at = 0;
    while ((at = text.find("time ", at)) != std::string::npos) {
        at += 5;
        size_t end = at;
        while (end < text.size() && (text[end] == '-' || isdigit((unsigned char)text[end])))
            end++;
        text.replace(at, end - at, "T");
    }
    return text;
}

struct OutputTest : testing::Test {
    Position *position = NewPosition();
    void SetUp() override
    {
        ResetSearch();
        ClearSearchLines();
    }
    void TearDown() override
    {
        FreePosition(position);
        ResetSearch();
        console.protocol = PROTOCOL_UCI;
    }
    void Load(const char *fen) { ASSERT_TRUE(ReadFen(position, fen)); }
    void SetLine(std::initializer_list<Move> moves)
    {
        searchLines.bestLength = 0;
        for (Move m : moves)
            searchLines.best[searchLines.bestLength++] = m;
    }
    void SetRootLine(int index, int score, std::initializer_list<Move> moves)
    {
        RootLine &line = searchLines.root[index];
        line.length = 0;
        for (Move m : moves)
            line.moves[line.length++] = m;
        line.score = score;
    }
    std::string Capture(int depth, int score, const char *marker)
    {
        testing::internal::CaptureStdout();
        PrintSearchInfo(position, depth, score, marker);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(OutputTest, XboardLineMatchesTheExampleColumnForColumn)
{
    console.protocol = PROTOCOL_CONSOLE;
    // Black to move at the game's ply 21, that is move 11.
    Load("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 11");
    ASSERT_EQ(position->ply, 21);
    SetLine({M(Sq("g8"), Sq("f6"), BN), M(Sq("f1"), Sq("d3"), WB), M(Sq("b8"), Sq("c6"), BN)});
    searchStatus.nodes = 5000;
    searchStatus.qnodes = 678;
    searchStatus.startTime = PlatformMilliseconds() - 1234;
    EXPECT_EQ(Capture(5, 31, "!"),
              "  5        31      123          5678    11. ... Nf6! 12. Bd3 Nc6 \n");
}

TEST_F(OutputTest, XboardMarksChecksAndMates)
{
    console.protocol = PROTOCOL_CONSOLE;
    searchStatus.nodes = 1;
    searchStatus.qnodes = 0;
    searchStatus.startTime = PlatformMilliseconds();
    struct Case {
        const char *fen;
        int score;
        std::initializer_list<Move> line;
        const char *marker;
        const char *moves;
    };
    const Case cases[] = {
        // A mate on the third ply of the line, from the winning side.
        {"6k1/5ppp/8/8/2B5/5Q2/8/6K1 w - - 0 1",
         32764,
         {M(Sq("f3"), Sq("f7"), WQ, BP), M(Sq("g8"), Sq("h8"), BK), M(Sq("f7"), Sq("g8"), WQ)},
         "",
         "1. Qxf7+ Kh8 2. Qg8# {+Mate in 2} "},
        // The marker follows the check mark of the first move.
        {"6k1/5ppp/8/8/2B5/5Q2/8/6K1 w - - 0 1",
         200,
         {M(Sq("f3"), Sq("f7"), WQ, BP), M(Sq("g8"), Sq("h8"), BK)},
         "!",
         "1. Qxf7+! Kh8 "},
        // The losing side: mated on the second ply.
        {"7k/6pp/8/8/8/8/r7/3R2K1 b - - 0 1",
         -32765,
         {M(Sq("a2"), Sq("a3"), BR), M(Sq("d1"), Sq("d8"), WR)},
         "?",
         "1. ... Ra3? 2. Rd8# {-Mate in 1} "},
        // A check that is no mate under an ordinary score.
        {"7k/6pp/8/8/8/8/r7/3R2K1 b - - 0 1",
         -120,
         {M(Sq("a2"), Sq("a3"), BR), M(Sq("d1"), Sq("d8"), WR)},
         "",
         "1. ... Ra3 2. Rd8+ "},
    };
    for (const Case &c : cases) {
        Load(c.fen);
        SetLine(c.line);
        std::string text = Capture(3, c.score, c.marker);
        std::string head = text.substr(0, 3 + 11 + 9 + 14 + 3);
        EXPECT_EQ(text.substr(head.size()), std::string(c.moves) + "\n") << c.fen;
    }
}

TEST_F(OutputTest, XboardWithoutALineEndsAfterTheColumns)
{
    console.protocol = PROTOCOL_CONSOLE;
    Load(START_FEN);
    searchStatus.nodes = 7;
    searchStatus.qnodes = 0;
    searchStatus.startTime = PlatformMilliseconds();
    std::string text = Capture(12, -32767, "");
    EXPECT_EQ(text, " 12    -32767        0             7    \n");
}

TEST_F(OutputTest, XboardWhiteToMoveStartsAtMoveOne)
{
    console.protocol = PROTOCOL_CONSOLE;
    Load(START_FEN);
    SetLine({M(Sq("e2"), Sq("e4"), WP), M(Sq("e7"), Sq("e5"), BP), M(Sq("g1"), Sq("f3"), WN)});
    std::string text = Capture(1, 0, "");
    EXPECT_NE(text.find("   1. e4 e5 2. Nf3 \n"), std::string::npos) << text;
}

TEST_F(OutputTest, UciScoreForms)
{
    console.protocol = PROTOCOL_UCI;
    searchLimits.multiPV = 1;
    searchStatus.nodes = 84000;
    searchStatus.qnodes = 211;
    struct {
        int score;
        const char *text;
    } cases[] = {
        {32766, "score mate 1 "},     {32764, "score mate 2 "},   {32762, "score mate 3 "},
        {-32765, "score mate -1 "},   {-32763, "score mate -2 "}, {32717, "score cp 32717 "},
        {-32717, "score cp -32717 "}, {0, "score cp 0 "},         {23, "score cp 23 "},
    };
    Move e2e4 = M(Sq("e2"), Sq("e4"), WP);
    Move e7e5 = M(Sq("e7"), Sq("e5"), BP);
    for (const auto &c : cases) {
        SetRootLine(0, c.score, {e2e4, e7e5});
        searchStatus.startTime = PlatformMilliseconds() + 1000; // elapsed below 1: no speed line
        std::string text = Capture(7, c.score, "");
        std::string expected = std::string("info multipv 1 depth 7 ") + c.text;
        EXPECT_EQ(text.substr(0, expected.size()), expected) << c.score;
        EXPECT_NE(text.find(" nodes 84211 time "), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 15), " pv e2e4 e7e5 \n") << text;
        EXPECT_EQ(text.find("nps"), std::string::npos) << text;
    }
}

TEST_F(OutputTest, UciSpeedIsAMultipleOfAThousand)
{
    console.protocol = PROTOCOL_UCI;
    searchLimits.multiPV = 1;
    SetRootLine(0, 10, {M(Sq("e2"), Sq("e4"), WP)});
    searchStatus.nodes = 250000;
    searchStatus.qnodes = 0;
    searchStatus.startTime = PlatformMilliseconds() - 999;
    std::string text = Capture(1, 10, "");
    // 250,000 nodes in 999 or 1,000 ms: 250 per ms either way (a loaded machine may let the
    // clock run on a little, and then the speed must still be the integer formula's).
    long long first = 0;
    ASSERT_EQ(sscanf(text.c_str() + text.find("info time "), "info time %lld", &first), 1) << text;
    if (first <= 1000)
        EXPECT_NE(text.find(" nodes 250000 nps 250000\n"), std::string::npos) << text;
    else
        EXPECT_NE(text.find(" nps " + std::to_string(250000 / first * 1000) + "\n"),
                  std::string::npos)
            << text;

    searchStatus.nodes = 1234567;
    searchStatus.startTime = PlatformMilliseconds() - 3000;
    text = Capture(1, 10, "");
    long long time = 0, total = 0, nps = 0;
    size_t at = text.find("info time ");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(sscanf(text.c_str() + at, "info time %lld nodes %lld nps %lld", &time, &total, &nps),
              3);
    EXPECT_EQ(total, 1234567);
    EXPECT_EQ(nps, total / time * 1000);
}

TEST_F(OutputTest, UciLinesOfOneAndOfSeveralLineIterations)
{
    console.protocol = PROTOCOL_UCI;
    searchStatus.nodes = 5;
    searchStatus.qnodes = 0;
    searchStatus.startTime = PlatformMilliseconds() + 1000;
    Move a = M(Sq("e2"), Sq("e4"), WP);
    Move b = M(Sq("d2"), Sq("d4"), WP);
    Move c = M(Sq("g1"), Sq("f3"), WN);
    Move d = M(Sq("d7"), Sq("d5"), BP);
    // An iteration of one line shows the best root record, the earlier one on a tie, and
    // only that one, whatever MultiPV says.
    searchLimits.multiPV = 3;
    SetRootLine(0, 10, {a});
    SetRootLine(1, 40, {b});
    std::string text = WithoutTimes(Capture(4, 40, ""));
    EXPECT_EQ(text, "info multipv 1 depth 4 score cp 40 nodes 5 time T pv d2d4 \n");
    SetRootLine(0, 25, {a});
    SetRootLine(1, 25, {b});
    SetRootLine(2, 20, {c});
    searchLimits.multiPV = 1;
    text = WithoutTimes(Capture(4, 25, ""));
    EXPECT_EQ(text, "info multipv 1 depth 4 score cp 25 nodes 5 time T pv e2e4 \n");

    // An iteration of several lines shows them in their order, with the bounds said.
    struct {
        int score, bound;
        std::initializer_list<Move> moves;
    } lines[] = {{40, LINE_EXACT, {b, d}}, {25, LINE_LOWER, {a}}, {-32765, LINE_UPPER, {c}}};
    multiLines.count = 3;
    for (int k = 0; k < 3; k++) {
        PvLine &line = multiLines.lines[k];
        line.length = 0;
        for (Move m : lines[k].moves)
            line.moves[line.length++] = m;
        line.score = lines[k].score;
        line.bound = lines[k].bound;
    }
    for (int multiPV : {3, 1}) { // a MultiPV set during the iteration changes nothing
        searchLimits.multiPV = multiPV;
        text = WithoutTimes(Capture(4, 40, ""));
        EXPECT_EQ(text,
                  "info multipv 1 depth 4 score cp 40 nodes 5 time T pv d2d4 d7d5 \n"
                  "info multipv 2 depth 4 score cp 25 lowerbound nodes 5 time T pv e2e4 \n"
                  "info multipv 3 depth 4 score mate -1 upperbound nodes 5 time T pv g1f3 \n");
    }

    // A record that was never filled ends the scan; a score of -50000 never qualifies.
    SetUp();
    searchStatus.startTime = PlatformMilliseconds() + 1000; // no speed line
    SetRootLine(0, -INF_SCORE, {a});
    text = Capture(4, 0, "");
    EXPECT_EQ(text, "");
}

// Prints the first iteration and ends the deepening.
int PrintFirst(const Position *position, const Iteration &iteration, void *)
{
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    return 1;
}

// A MultiPV far beyond the number of root lines (setoption clamps 2^31 to INT_MAX) once counted
// on past the last line for ever: the report must end after the lines there are, each once,
// and a MultiPV of 0 or less prints no line.
TEST(RegressOutput, HugeMultiPvPrintsEveryLineOnce)
{
    FeedInput("");
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 1);
    console.protocol = PROTOCOL_UCI;
    for (int value : {INT_MAX, ROOT_LINE_COUNT + 1, 0, -5, INT_MIN}) {
        ResetSearch();
        ClearSearchLines();
        searchLimits.multiPV = value;
        Position *copy = BeginSearch(MODE_ANALYSIS, position);
        testing::internal::CaptureStdout();
        Deepen(copy, {PrintFirst, nullptr});
        std::string text = testing::internal::GetCapturedStdout();
        FreePosition(copy);
        int lines = 0;
        for (size_t at = 0; (at = text.find("info multipv ", at)) != std::string::npos; at++) {
            lines++;
            EXPECT_EQ(text.compare(at, 13 + std::to_string(lines).size() + 1,
                                   "info multipv " + std::to_string(lines) + " "),
                      0)
                << text;
        }
        EXPECT_EQ(lines, value > 0 ? 15 : 0) << "MultiPV " << value;
    }
    ResetSearch();
    ClearSearchLines();
    FreePosition(position);
}

} // namespace
