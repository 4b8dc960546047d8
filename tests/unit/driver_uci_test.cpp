// The UCI command handlers and the EPD verdict, without a search.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "board/fen.h"
#include "board/notation.h"
#include "driver/epd.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/options.h"
#include "driver/uci.h"
#include "io/console.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/timecontrol.h"

namespace
{

const char AFTER_E4_E5[] = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
const char AFTER_E4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

class UciTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ResetGame();
        console.protocol = PROTOCOL_UCI;
    }

    std::string Fen()
    {
        char buffer[FEN_BUFFER_SIZE];
        return WriteFen(game.position, buffer);
    }
};

// A build with the tables' library has their two options too.
#ifdef TAVOL_TABLEBASES
const char TABLEBASE_OPTIONS[] = "option name SyzygyPath type string default <empty>\n"
                                 "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n";
#else
const char TABLEBASE_OPTIONS[] = "";
#endif

TEST_F(UciTest, UciIdentifiesInFiveLinesAndSwitchesMode)
{
    console.protocol = PROTOCOL_XBOARD;
    testing::internal::CaptureStdout();
    UciCommand();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("id name ") + ENGINE_NAME +
                       "\n"
                       "id author Quennel\n"
                       "option name Hash type spin default 32 min 1 max 32768\n"
                       "option name MultiPV type spin default 1 min 1 max 128\n"
                       "option name Move Overhead type spin default 0 min 0 max 5000\n"
                       "option name Ponder type check default false\n"
                       "option name OwnBook type check default false\n"
                       "option name Book File type string default <empty>\n"
                       "option name Best Book Move type check default false\n"
                       "option name UCI_Chess960 type check default false\n" +
                       TABLEBASE_OPTIONS + "uciok\n");
    EXPECT_EQ(console.protocol, PROTOCOL_UCI);
    EXPECT_EQ(Fen(), START_FEN); // the position is not touched
}

// Each line is sent after the game position was set to a different start, so
// that a line that must change nothing shows it.
TEST_F(UciTest, PositionTable)
{
    const char *base = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    struct Case {
        const char *line;
        const char *fen; // expected FEN afterwards; nullptr = the base position
        int undoCount;
        const char *output = "";
    } cases[] = {
        {"position startpos", START_FEN, 0},
        {"position startpos moves e2e4 e7e5", AFTER_E4_E5, 2},
        {"position  startpos   moves  e2e4  e7e5", AFTER_E4_E5, 2},
        // The third word is a placeholder whatever its text.
        {"position startpos e2e4", START_FEN, 0},
        {"position startpos e2e4 e7e5", START_FEN, 0}, // e7e5 is no move for White
        {"position fen 4k3/8/8/8/8/8/8/4K1NR w K - 0 1 moves g1f3",
         "4k3/8/8/8/8/5N2/8/4K2R b K - 1 1", 1},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", START_FEN, 0},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1",
         1},
        // Words that are no legal move end the list there.
        {"position startpos moves e2e4 xyz e7e5", AFTER_E4, 1},
        {"position startpos moves e2e4 e7e4 e7e5", AFTER_E4, 1}, // parses, not generated
        {"position startpos moves e1g1 e2e4", START_FEN, 0},     // castling through pieces
        {"position startpos moves e2e5 e2e4", START_FEN, 0},
        {"position startpos moves e2e4 E7E5", AFTER_E4, 1},
        {"position startpos moves e2e4 e7e5q", AFTER_E4, 1}, // promotion letter on a push
        // A move into check is skipped and the next word is still played for the same side.
        {"position fen 3rk3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d1 e1e2",
         "3rk3/8/8/8/8/8/4K3/8 b - - 1 1", 1},
        // Nothing happens.
        {"position", nullptr, 0},
        {"position foo moves e2e4", nullptr, 0},
        {"position Startpos", nullptr, 0},
        // Refused aloud: the base position stays, and the moves are not played on it.
        {"position fen", nullptr, 0, "info string illegal position: no position\n"},
        {"position fen ab", nullptr, 0,
         "info string illegal position: a character that is no piece in the placement\n"},
        {"position fen k7/8/8/8/8/8/8/k6K w - - 0 1 moves h1h2", nullptr, 0,
         "info string illegal position: not one black king\n"},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K - x 1 moves e1g1", nullptr, 0,
         "info string illegal position: a move counter that is no number\n"},
        // The FEN ends at "moves", whatever of its fields are left out.
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K moves e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1", 1},
    };
    for (const Case &c : cases) {
        ReadFen(game.position, base);
        testing::internal::CaptureStdout();
        PositionCommand(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.line;
        EXPECT_EQ(Fen(), c.fen ? c.fen : base) << c.line;
        EXPECT_EQ(game.position->undoCount, c.undoCount) << c.line;
        EXPECT_EQ(PositionOk(game.position), 1) << c.line;
    }
}

// A UCI front end sends the whole game every move; the history is dropped
// each time it reaches the limit, and the position is still right.
TEST_F(UciTest, PositionKeepsLongGamesInsideTheHistory)
{
    std::string line = "position startpos moves";
    const char *cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const int moves = 540;
    for (int i = 0; i < moves; i++)
        line += std::string(" ") + cycle[i % 4];
    line += " e2e4";
    PositionCommand(line.c_str());
    EXPECT_EQ(game.position->undoCount, moves + 1 - GAME_HISTORY_LIMIT);
    EXPECT_EQ(game.position->ply, moves + 1);
    EXPECT_EQ(game.position->side, BLACK);
    EXPECT_EQ(PositionOk(game.position), 1);
}

TEST_F(UciTest, PlayMoveWordsCountsThePlayedMoves)
{
    EXPECT_EQ(PlayMoveWords("e2e4 e7e5 g1f3"), 3);
    EXPECT_EQ(PlayMoveWords(""), 0);
    EXPECT_EQ(PlayMoveWords("b8c6 a2a1"), 1);
}

TEST_F(UciTest, GoWordsTable)
{
    struct Case {
        const char *position; // "position" line run first
        const char *line;
        int soft, hard, increment, depth;
        long long nodeLimit;
    } cases[] = {
        // Only the clock of the side to move counts.
        {"position startpos moves e2e4", "go wtime 400000 btime 300000", 7500, 15000, 0, 0, 0},
        {"position startpos", "go wtime 400000 btime 300000", 10000, 20000, 0, 0, 0},
        {"position startpos moves e2e4", "go btime 300000 wtime 400000", 7500, 15000, 0, 0, 0},
        // The increment read on this line counts from the next search on.
        {"position startpos", "go wtime 60000 btime 60000 winc 1000 binc 1000", 1500, 3000, 1000, 0,
         0},
        {"position startpos moves e2e4", "go wtime 60000 btime 60000 winc 1000 binc 2000", 1500,
         3000, 2000, 0, 0},
        {"position startpos", "go winc 1000 wtime 60000", 1500 + 900, 3000 + 1800, 1000, 0, 0},
        {"position startpos", "go infinite", 86400000, 86400000, 0, 0, 0},
        {"position startpos", "go infinite depth 5 wtime 1000", 86400000, 86400000, 0, 0, 0},
        {"position startpos", "go movetime 300", 300, 300, 0, 0, 0},
        {"position startpos", "go depth 5", 111, 222, 0, 5, 0},
        {"position startpos", "go nodes 20000", 111, 222, 0, 0, 20000},
        {"position startpos", "go movetime 250 depth 7 nodes 900", 250, 250, 0, 7, 900},
        // Missing values, other words and the other side's words change nothing.
        {"position startpos", "go", 111, 222, 0, 0, 0},
        {"position startpos", "go wtime", 111, 222, 0, 0, 0},
        {"position startpos", "go depth", 111, 222, 0, 0, 0},
        {"position startpos", "go btime 5000 binc 700", 111, 222, 0, 0, 0},
        {"position startpos", "go ponder movestogo 30 searchmoves e2e4", 111, 222, 0, 0, 0},
        {"position startpos", "go Infinite", 111, 222, 0, 0, 0},
        {"position startpos", "go movetime abc", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        PositionCommand(c.position);
        timeControl.soft = 111;
        timeControl.hard = 222;
        timeControl.increment = 0;
        searchLimits.depth = 3; // left from an earlier search
        searchLimits.nodes = 44;
        ReadGoWords(c.line);
        EXPECT_EQ(timeControl.soft, c.soft) << c.line;
        EXPECT_EQ(timeControl.hard, c.hard) << c.line;
        EXPECT_EQ(timeControl.increment, c.increment) << c.line;
        EXPECT_EQ(searchLimits.depth, c.depth) << c.line;
        EXPECT_EQ(searchLimits.nodes, c.nodeLimit) << c.line;
    }
    ResetTimeControl();
    ResetSearch();
}

// "ponder" is a word of its own, anywhere in the line; the clock words around it are read as
// always, and the next "go" forgets it.
TEST_F(UciTest, GoPonderWord)
{
    struct Case {
        const char *line;
        int ponder, soft;
    } cases[] = {
        {"go wtime 10000 btime 9523 ponder", 1, 250},
        {"go ponder wtime 20000 btime 9523", 1, 500},
        {"go wtime 20000 ponder btime 9523", 1, 500},
        {"go infinite ponder", 1, 86400000},
        {"go ponderhit", 0, 111},
        {"go Ponder", 0, 111},
        {"go wtime 20000", 0, 500},
    };
    PositionCommand("position startpos");
    for (const Case &c : cases) {
        timeControl.soft = 111;
        ReadGoWords(c.line);
        EXPECT_EQ(searchLimits.ponder, c.ponder) << c.line;
        EXPECT_EQ(timeControl.soft, c.soft) << c.line;
    }
    ResetTimeControl();
    ResetSearch();
}

TEST_F(UciTest, SetOptionTable)
{
    struct Case {
        const char *line;
        int multiPV;
    } cases[] = {
        {"setoption name MultiPV value 3", 3},
        {"setoption  name  MultiPV  value  4", 4},
        // Out of the announced range 1 to 128: the nearest end; no number: as it was.
        {"setoption name MultiPV value 0", 1},
        {"setoption name MultiPV value -5", 1},
        {"setoption name MultiPV value 129", 128},
        {"setoption name MultiPV value 99999999999", 128},
        {"setoption name MultiPV value abc", 9},
        {"setoption name MultiPV value", 9},
        {"setoption name MultiPV", 9},
        {"setoption name", 9},
        {"setoption", 9},
        {"setoption x MultiPV y 3", 9},
        {"setoption name value 3", 9},
        {"setoption name Ponder value 3", 9},
        {"setoption name Multi PV value 3", 9},
        // Names and the words "name" and "value" in any case, as front ends send them.
        {"setoption name multipv value 3", 3},
        {"setoption name MultiPv value 5", 5},
        {"setoption NAME MULTIPV VALUE 6", 6},
        {"setoption Name multiPV Value 7 and more", 7},
    };
    for (const Case &c : cases) {
        searchLimits.multiPV = 9;
        testing::internal::CaptureStdout();
        SetOptionCommand(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.line;
        EXPECT_EQ(searchLimits.multiPV, c.multiPV) << c.line;
    }
    ResetSearch();
}

// The overhead shows in the budget of a clock of 100 s (2,500 ms without it).
TEST_F(UciTest, SetOptionMoveOverhead)
{
    struct Case {
        const char *line;
        int soft;
    } cases[] = {
        {"setoption name Move Overhead value 400", 2490},
        {"setoption name move overhead value 800", 2480},
        {"setoption  name  Move  Overhead  value  1200", 2470},
        {"setoption name Move Overhead value", 2500}, // no value: as it was
        {"setoption name Move value 400", 2500},
        {"setoption name Overhead value 400", 2500},
        {"setoption name Move Overhead value 0", 2500},
    };
    for (const Case &c : cases) {
        SetMoveOverhead(0);
        testing::internal::CaptureStdout();
        SetOptionCommand(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.line;
        SetTimeFromClock(100000);
        EXPECT_EQ(timeControl.soft, c.soft) << c.line;
    }
    SetMoveOverhead(0);
    ResetTimeControl();
}

TEST_F(UciTest, SetOptionHashResizesQuietlyInUciMode)
{
    testing::internal::CaptureStdout();
    SetOptionCommand("setoption name Hash value 2");
    int two = mainHash.size;
    SetOptionCommand("setoption name Hash value");
    SetOptionCommand("setoption name Hashes value 5");
    EXPECT_EQ(mainHash.size, two);
    SetOptionCommand("setoption name hash value 5");
    EXPECT_GT(mainHash.size, two);
    SetOptionCommand("setoption name Hash value 2");
    EXPECT_EQ(mainHash.size, two);
    // Below the announced minimum of 1 MB: 1 MB; a value that is no number changes nothing.
    SetOptionCommand("setoption name Hash value 1");
    int one = mainHash.size;
    const struct {
        const char *line;
        int size;
    } cases[] = {{"setoption name Hash value 0", one},
                 {"setoption name Hash value -7", one},
                 {"setoption name Hash value many", two}};
    for (const auto &c : cases) {
        SetOptionCommand("setoption name Hash value 2");
        SetOptionCommand(c.line);
        EXPECT_EQ(mainHash.size, c.size) << c.line;
    }
    SetOptionCommand("setoption name Hash value 2");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The verdict is a plain substring test of the SAN, then of the coordinates,
// inverted on a line with "am" and without "bm".
TEST_F(UciTest, EpdVerdictTable)
{
    struct Case {
        const char *move; // coordinate move of the start position
        const char *line;
        int match;
    } cases[] = {
        {"g1f3", "fen w KQkq - bm Nf3; id \"x\";", 1},
        {"g1f3", "fen w KQkq - bm g1f3; id \"x\";", 1},
        {"g1f3", "fen w KQkq - bm e4; id \"x\";", 0},
        {"g1f3", "fen w KQkq - am Nf3; id \"x\";", 0},
        {"e2e4", "fen w KQkq - am Nf3; id \"x\";", 1},
        {"d2d4", "fen w KQkq - bm Nd4; id \"x\";", 1}, // d4 inside Nd4
        {"e2e4", "fen w KQkq - bm Nf3; id \"game 1\";", 0},
        {"e2e4", "fen w KQkq - c0 \"Nf3\"; id \"game 1\";", 1}, // "am" in the id
        {"g1f3", "fen w KQkq - am e4; bm Nf3;", 1},
        {"e2e4", "fen w KQkq - am e4; bm Nf3;", 1}, // both: no inversion
        {"b1c3", "fen w KQkq - bm Nc3 Nf3; id \"x\";", 1},
    };
    for (const Case &c : cases) {
        Move move = ParseMove(game.position, c.move);
        ASSERT_NE(move, 0u) << c.move;
        EXPECT_EQ(EpdMoveMatches(game.position, c.line, move), c.match) << c.move << " " << c.line;
    }
    EXPECT_EQ(EpdMoveMatches(game.position, "fen am a8a8", 0), 0); // no move: no inversion
}

TEST(EpdSeconds, ClampedToMilliseconds)
{
    struct Case {
        double seconds;
        int ms;
    } cases[] = {
        {1.0, 1000},
        {2.5, 2500},
        {0.0015, 1},
        {0.0, 0},
        {-3.0, 0},
        {1e12, INT_MAX},
        {2147483.647, 2147483647},
        {NAN, 0},
        {INFINITY, INT_MAX},
        {-INFINITY, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SecondsToMilliseconds(c.seconds), c.ms) << c.seconds;
}

} // namespace
