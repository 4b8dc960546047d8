// The endgame tables with the shared folder's 3- and 4-man set: the faults of Debian's libfathom
// that the engine designs around, then the engine's own rules: what it probes, the nodes' scores
// and their hash entries, the root moves it keeps, and the settings of the path.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#ifdef TAVOL_TABLEBASES
#include <tbprobe.h>
#endif

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/syzygy.h"
#include "search/tablebase.h"
#include "search/think.h"

namespace
{

const char TABLES[] = TAVOL_SHARED_DATA "/syzygy";
const char KQK[] = "8/8/8/8/8/2k5/8/K6Q w - - 0 1";
// The queen checks the king of the side not to move: no position, but one the library asserts on.
const char SIDE_NOT_TO_MOVE_IN_CHECK[] = "7k/8/8/8/8/2K5/8/7Q w - - 0 1";

struct TablebaseTest : testing::Test {
    Position *pos = nullptr;
    void SetUp() override
    {
        struct stat info;
        if (!SyzygyAvailable() || stat(TABLES, &info) != 0)
            GTEST_SKIP() << "no libfathom in this build, or no tables at " << TABLES;
        ASSERT_EQ(SetTablebasePath(TABLES), 35);
        pos = NewPosition();
        ClearHashTables();
    }
    void TearDown() override
    {
        if (pos)
            FreePosition(pos);
        SetTablebasePath("");
    }
    Position *At(const char *fen)
    {
        EXPECT_TRUE(ReadFen(pos, fen)) << fen;
        return pos;
    }
};

#ifdef TAVOL_TABLEBASES
// The library's own sets: squares from a1.
struct LibraryKqk {
    uint64_t whiteKing = 1ULL << 0, queen = 1ULL << 7, blackKing = 1ULL << 18;
    unsigned Wdl(unsigned rule50, unsigned castling, uint64_t black = 1ULL << 18) const
    {
        return tb_probe_wdl(whiteKing | queen, black, whiteKing | black, queen, 0, 0, 0, 0, rule50,
                            castling, 0, true);
    }
};

TEST_F(TablebaseTest, LibraryFailsWithACounterOrCastlingAndReadsAMatedRootAsWon)
{
    const LibraryKqk p;
    EXPECT_EQ(p.Wdl(0, 0), (unsigned)TB_WIN);
    EXPECT_EQ(p.Wdl(1, 0), TB_RESULT_FAILED);
    EXPECT_EQ(p.Wdl(0, TB_CASTLING_K), TB_RESULT_FAILED);
    unsigned results[TB_MAX_MOVES];
    EXPECT_EQ(tb_probe_root(p.whiteKing | p.queen, p.blackKing, p.whiteKing | p.blackKing, p.queen,
                            0, 0, 0, 0, 0, TB_CASTLING_K, 0, true, results),
              TB_RESULT_FAILED);
    // Black mated by the queen on g7 (king g6): the library says the side to move wins.
    const uint64_t king = 1ULL << 46, queen = 1ULL << 54, mated = 1ULL << 63;
    const unsigned root = tb_probe_root(king | queen, mated, king | mated, queen, 0, 0, 0, 0, 0, 0,
                                        0, false, results);
    EXPECT_EQ(root, TB_RESULT_CHECKMATE);
    EXPECT_EQ(TB_GET_WDL(root), (unsigned)TB_WIN);
}

TEST_F(TablebaseTest, LibraryDiesOnACheckOfTheSideNotToMoveAndAfterFreeingItsTables)
{
    const LibraryKqk p;
    EXPECT_DEATH(p.Wdl(0, 0, 1ULL << 63), "");
    EXPECT_DEATH(
        {
            tb_free();
            p.Wdl(0, 0);
        },
        "");
    EXPECT_DEATH(
        {
            tb_init("");
            p.Wdl(0, 0);
        },
        "");
}
#endif

// The engine asks only where the library answers, and the illegal position is refused, not fatal.
TEST_F(TablebaseTest, ProbesOnlyWhereTheLibraryAnswers)
{
    EXPECT_EQ(SyzygyProbeWdl(At(KQK)), SYZYGY_WIN);
    EXPECT_EQ(SyzygyProbeWdl(At("8/8/8/8/8/2k5/8/K6Q b - - 0 1")), SYZYGY_LOSS);
    EXPECT_EQ(SyzygyProbeWdl(At("8/8/8/8/8/2k5/8/K6Q w - - 3 2")), -1);
    EXPECT_EQ(SyzygyProbeWdl(At("r3k3/8/8/8/8/8/8/4K3 b q - 0 1")), -1);
    EXPECT_EQ(SyzygyProbeWdl(At("8/8/8/8/8/2k5/8/KQQQ4 w - - 0 1")), -1); // five pieces
    EXPECT_EQ(SyzygyProbeWdl(At(SIDE_NOT_TO_MOVE_IN_CHECK)), -1);
    SyzygyMove moves[SYZYGY_MOVE_CAPACITY];
    EXPECT_EQ(SyzygyProbeRoot(At(SIDE_NOT_TO_MOVE_IN_CHECK), moves), -1);
    EXPECT_EQ(SyzygyProbeRoot(At("8/8/8/8/8/2k5/8/K6Q w - - 3 2"), moves), 22);
}

// A node's score: a win as a lower bound, a loss as an upper one, each a ply nearer the root than
// at its parent and held in the hash as a distance from the node; a draw (cursed wins too) 0.
TEST_F(TablebaseTest, NodesTakeTheResultAsABoundOrADraw)
{
    struct {
        const char *fen;
        int alpha, beta, ply, decided, score;
    } cases[] = {
        {KQK, -100, 100, 5, 1, 100},                                 // a win above beta
        {KQK, -INF_SCORE, INF_SCORE, 5, 0, 0},                       // a win inside: searched
        {"8/8/8/8/8/2k5/8/K6Q b - - 0 1", -100, 100, 7, 1, -100},    // a loss below alpha
        {"8/8/8/8/8/2k5/8/K6Q b - - 0 1", -INF_SCORE, 100, 7, 0, 0}, // a loss inside
        {"5b2/8/5R2/8/8/8/4k3/1K6 b - - 0 1", -INF_SCORE, INF_SCORE, 3, 1, 0}, // a draw
        {"8/8/8/8/8/2k5/8/K6Q w - - 1 1", -100, 100, 5, 0, 0}, // the counter: no probe
    };
    for (const auto &c : cases) {
        At(c.fen);
        searchStatus.tbhits = 0;
        HashEntry *slot = HashSlot(pos->key);
        int score = 12345;
        EXPECT_EQ(TablebaseNode(pos, c.alpha, c.beta, 4 * ONE_PLY, c.ply, slot, &score), c.decided)
            << c.fen;
        if (c.decided) {
            EXPECT_EQ(score, c.score) << c.fen;
        }
    }
    // The win stored at ply 5 cuts off at ply 2 as a win three plies nearer the root.
    At(KQK);
    int score = 0;
    ASSERT_EQ(TablebaseNode(pos, -100, 100, 4 * ONE_PLY, 5, HashSlot(pos->key), &score), 1);
    const HashEntry *entry = ProbeHash(pos->key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, TB_WIN_SCORE);
    EXPECT_EQ(entry->bound, BOUND_LOWER);
    EXPECT_EQ(HashCutoff(entry, TB_WIN_SCORE - 3, TB_WIN_SCORE - 2, 4 * ONE_PLY, 2, &score), 1);
    EXPECT_EQ(HashCutoff(entry, TB_WIN_SCORE - 2, TB_WIN_SCORE - 1, 4 * ONE_PLY, 2, &score), 0);
}

std::string KeptMoves(Position *position)
{
    RankRootMoves(position);
    std::string kept;
    GenerateMoves(position, 0);
    for (int i = 0; i < moveLists[0].count; i++) {
        const Move move = moveLists[0].entries[i].move;
        char text[MOVE_TEXT_SIZE];
        if (!MakeMove(position, move))
            continue;
        UnmakeMove(position);
        if (RootMoveKept(move))
            kept += std::string(kept.empty() ? "" : " ") + MoveToText(move, text);
    }
    return kept;
}

// The root keeps the shortest wins (the counter at 89 leaves only them winning), the longest
// losses, every draw; with castling rights, mate or stalemate on the board nothing is ranked.
TEST_F(TablebaseTest, RootKeepsTheMovesOfTheBestResult)
{
    EXPECT_EQ(KeptMoves(At("8/8/8/8/8/2k5/8/K6Q w - - 89 1")), "h1e4 h1d5");
    EXPECT_EQ(ReportedScore(500), TB_WIN_SCORE);
    EXPECT_EQ(ReportedScore(MATE_SCORE - 9), MATE_SCORE - 9);
    EXPECT_EQ(KeptMoves(At("8/8/8/8/8/2k5/8/K6Q b - - 0 1")).find(' '), std::string::npos);
    EXPECT_EQ(ReportedScore(-500), -TB_WIN_SCORE);
    // 90: a cursed win, a draw whatever is played.
    EXPECT_EQ(KeptMoves(At("8/8/8/8/8/2k5/8/K6Q w - - 90 1")).size(), 22u * 5 - 1);
    EXPECT_EQ(ReportedScore(1200), 0);
    // Only the capture of the queen keeps the draw.
    EXPECT_EQ(KeptMoves(At("7K/8/8/8/8/8/1kQ5/8 b - - 0 1")), "b2c2");
    for (const char *fen : {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",
                            "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        KeptMoves(At(fen));
        EXPECT_EQ(ReportedScore(-MATE_SCORE), -MATE_SCORE) << fen;
        EXPECT_EQ(ReportedScore(77), 77) << fen;
    }
}

// Paths set again, emptied or missing: the count, and no probe without tables; an empty path
// never reaches the library (its tb_init("") frees the tables and a probe then crashes).
TEST_F(TablebaseTest, PathsSetAgainEmptiedOrMissing)
{
    const std::string twice = std::string(TABLES) + ":" + TABLES;
    EXPECT_EQ(SetTablebasePath(twice.c_str()), 35);
    EXPECT_EQ(tablebasePieces, 4);
    EXPECT_EQ(SetTablebasePath(""), 0);
    EXPECT_EQ(tablebasePieces, 0);
    EXPECT_EQ(SetTablebasePath("/nonexistent/folder"), 0);
    EXPECT_EQ(tablebasePieces, 0);
    EXPECT_EQ(SetTablebasePath("<empty>"), 0);
    // A list ending in separators, or of separators alone (the library reads past such a list).
    for (const std::string &path : {std::string(TABLES) + ":", std::string(TABLES) + "::"})
        EXPECT_EQ(SetTablebasePath(path.c_str()), 35) << path;
    EXPECT_EQ(SyzygyProbeWdl(At(KQK)), SYZYGY_WIN);
    for (const char *path : {":", "::"}) {
        EXPECT_EQ(SetTablebasePath(path), 0) << path;
        EXPECT_EQ(tablebasePieces, 0) << path;
    }
    EXPECT_EQ(SetTablebasePath(TABLES), 35);
    EXPECT_EQ(SyzygyProbeWdl(At(KQK)), SYZYGY_WIN);
    SetTablebasePath("");
    EXPECT_EQ(KeptMoves(At(KQK)).size(), 22u * 5 - 1); // nothing ranked: every move searched
    ASSERT_EQ(SetTablebasePath(TABLES), 35);
    EXPECT_EQ(KeptMoves(At(KQK)).find(' '), 4u);
}

} // namespace
