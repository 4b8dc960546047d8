// Move ordering: the score bands, the lazy pick with its exchanges, killers and
// the history credits with their halving.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "movegen/generate.h"
#include "search/ordering.h"
#include "tests/unit/test_support.h"

namespace
{

Move M(int from, int to, int piece, int captured = 0, int promotion = 0)
{
    return ComposeMove(from, to, piece, captured, promotion);
}

const int PLY = 5;

void FillList(int ply, std::initializer_list<Move> moves)
{
    moveLists[ply].count = 0;
    for (Move m : moves)
        moveLists[ply].entries[moveLists[ply].count++] = {m, -1};
}

struct OrderingTest : testing::Test {
    void SetUp() override { ClearKillersAndHistory(); }
    void TearDown() override { ClearKillersAndHistory(); }
};

TEST_F(OrderingTest, ScoreBands)
{
    // e4 (36), d5 (27), e8 (4), e7 (12), d8 (3).
    Move pawnTakesQueen = M(36, 27, WP, BQ);
    Move queenTakesPawn = M(36, 27, WQ, BP);
    Move queenPromotion = M(12, 4, WP, 0, WQ);
    Move knightPromotionTakesRook = M(12, 3, WP, BR, WN);
    Move enPassant = M(28, 19, WP, BP); // e5xd6
    Move rookTakesRook = M(60, 4, WR, BR);
    Move quietHashMove = M(62, 45, WN);
    Move captureHashMove = M(45, 28, WN, BP);
    Move killer = M(61, 34, WB);
    Move quiet = M(57, 42, WN);
    Move quietNoHistory = M(55, 47, WP);

    ordering.killers[PLY] = killer;
    ordering.history[34][WB] = 8000; // the killer's own history does not count
    ordering.history[42][WN] = 37;

    struct {
        Move move;
        Move hashMove;
        int score;
    } cases[] = {
        {quietHashMove, quietHashMove, 50000},
        {captureHashMove, captureHashMove, 50000}, // the hash rule comes first
        {captureHashMove, quietHashMove, 40000 + 2000 - 400},
        {pawnTakesQueen, quietHashMove, 63900},
        {queenTakesPawn, quietHashMove, 40800},
        {queenPromotion, quietHashMove, 41100},
        {knightPromotionTakesRook, quietHashMove, 40000 + 12000 - 100 + 400},
        {enPassant, quietHashMove, 41900},
        {rookTakesRook, quietHashMove, 51400}, // above the hash move
        {killer, quietHashMove, 20000},
        {killer, killer, 50000},
        {quiet, quietHashMove, 37},
        {quiet, 0, 37},
        {quietNoHistory, 0, 0},
    };
    for (const auto &c : cases) {
        FillList(PLY, {c.move});
        ScoreMoves(PLY, c.hashMove);
        EXPECT_EQ(moveLists[PLY].entries[0].score, c.score) << std::hex << c.move;
        EXPECT_EQ(moveLists[PLY].entries[0].move, c.move);
    }

    // The killer of another ply is an ordinary quiet move here.
    FillList(PLY + 1, {killer});
    ScoreMoves(PLY + 1, 0);
    EXPECT_EQ(moveLists[PLY + 1].entries[0].score, 8000);
}

TEST_F(OrderingTest, ScoreMovesReturnsTheTopOfTheBandsAndTheFirstPickUsesIt)
{
    Move quiet = M(57, 42, WN), quiet2 = M(55, 47, WP), killer = M(61, 34, WB);
    Move pawnTakesQueen = M(36, 27, WP, BQ), queenTakesPawn = M(36, 27, WQ, BP);
    Move promotion = M(12, 4, WP, 0, WQ);
    ordering.killers[PLY] = killer;
    ordering.history[42][WN] = 37;
    ordering.history[47][WP] = 37;
    struct {
        std::initializer_list<Move> moves;
        Move hashMove;
        int top;
    } cases[] = {
        {{quiet, quiet2}, 0, -1}, // all quiet: the pick must search
        {{quiet, killer, quiet2}, 0, 20000},
        {{queenTakesPawn, quiet, killer}, 0, 40800},
        {{pawnTakesQueen, quiet, quiet2}, quiet2, 63900}, // a capture above a later hash move
        {{quiet, queenTakesPawn, quiet2}, quiet2, 50000}, // a hash move above an earlier capture
        {{quiet, promotion, queenTakesPawn}, 0, 41100},
        {{quiet, killer, quiet2}, killer, 50000},
        {{}, 0, -1},
    };
    for (const auto &c : cases) {
        FillList(PLY, c.moves);
        EXPECT_EQ(ScoreMoves(PLY, c.hashMove), c.top) << c.moves.size();
        MoveEntry expected[8];
        int count = moveLists[PLY].count;
        std::copy(moveLists[PLY].entries, moveLists[PLY].entries + count, expected);
        if (count == 0)
            continue;
        PickFirstMove(PLY, c.top);
        moveLists[PLY + 1].count = count;
        std::copy(expected, expected + count, moveLists[PLY + 1].entries);
        PickNextMove(PLY + 1, 0);
        for (int k = 0; k < count; k++)
            EXPECT_EQ(moveLists[PLY].entries[k].move, moveLists[PLY + 1].entries[k].move) << k;
    }
}

TEST_F(OrderingTest, TacticalScoresFollowThePieceValues)
{
    // Every mover, victim and promotion the word can hold, by both scorers: the
    // scores come from a table of their own, which must agree with PIECE_VALUE.
    const int victims[] = {0, WP, BP, WN, BN, WB, BB, WR, BR, WQ, BQ};
    const int promotions[] = {0, WN, BN, WB, BB, WR, BR, WQ, BQ};
    for (int piece = WP; piece <= BK; piece++)
        for (int victim : victims)
            for (int promotion : promotions) {
                if (!victim && !promotion)
                    continue;
                Move move = M(12, 4, piece, victim, promotion);
                int expected =
                    20 * PIECE_VALUE[victim] - PIECE_VALUE[piece] + 40000 + PIECE_VALUE[promotion];
                FillList(PLY, {move});
                EXPECT_EQ(ScoreMoves(PLY, 0), expected) << std::hex << move;
                EXPECT_EQ(moveLists[PLY].entries[0].score, expected) << std::hex << move;
                FillList(PLY, {move});
                EXPECT_EQ(ScoreCaptures(PLY), expected) << std::hex << move;
                EXPECT_EQ(moveLists[PLY].entries[0].score, expected) << std::hex << move;
            }
}

TEST_F(OrderingTest, ScoreCapturesGivesTheScoresOfScoreMovesOnCaptureLists)
{
    // The capture generator's lists hold no quiet move, so the scorer without
    // the killer and history gives them the same scores and the same top.
    const char *fens[] = {
        KIWIPETE,
        KIWIPETE_BLACK_TO_MOVE,
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", // promotions with and without capture
        "8/8/3p4/1Pp5/2P1k3/4K3/8/8 w - c6 0 1",   // en passant
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", // none at all
    };
    Position *position = NewPosition();
    ordering.killers[PLY] = M(62, 45, WN);
    for (int square = 0; square < 64; square++)
        for (int piece = 0; piece < 16; piece++)
            ordering.history[square][piece] = square + piece;
    for (const char *fen : fens) {
        ASSERT_TRUE(ReadFen(position, fen)) << fen;
        GenerateCaptures(position, PLY);
        const int count = moveLists[PLY].count;
        MoveEntry copy[MOVE_LIST_CAPACITY];
        std::copy(moveLists[PLY].entries, moveLists[PLY].entries + count, copy);
        const int top = ScoreMoves(PLY, 0);
        MoveEntry expected[MOVE_LIST_CAPACITY];
        std::copy(moveLists[PLY].entries, moveLists[PLY].entries + count, expected);
        std::copy(copy, copy + count, moveLists[PLY].entries);
        EXPECT_EQ(ScoreCaptures(PLY), top) << fen;
        for (int k = 0; k < count; k++)
            EXPECT_EQ(moveLists[PLY].entries[k].score, expected[k].score) << fen << " " << k;
    }
    FreePosition(position);
}

TEST_F(OrderingTest, PickKeepsTheEarlierOfEqualScoresAndReordersTheRest)
{
    Move a = M(48, 40, WP), b = M(49, 41, WP), c = M(50, 42, WP);
    FillList(PLY, {a, b, c});
    MoveEntry *e = moveLists[PLY].entries;
    e[0].score = 5;
    e[1].score = 7;
    e[2].score = 7;
    PickNextMove(PLY, 0);
    EXPECT_EQ(e[0].move, b);
    EXPECT_EQ(e[1].move, a);
    EXPECT_EQ(e[2].move, c);
    PickNextMove(PLY, 1);
    EXPECT_EQ(e[1].move, c);
    PickNextMove(PLY, 2);
    EXPECT_EQ(e[2].move, a);
    EXPECT_EQ(e[1].score, 7);
    EXPECT_EQ(e[2].score, 5);

    // The count is read at every call: a shorter list leaves the tail alone.
    FillList(PLY, {a, b, c});
    e[0].score = 1;
    e[1].score = 2;
    e[2].score = 9;
    moveLists[PLY].count = 2;
    PickNextMove(PLY, 0);
    EXPECT_EQ(e[0].move, b);
    EXPECT_EQ(e[2].move, c);
}

// The selection by exchanges written plainly, as the reference for the pick.
void ReferencePick(MoveEntry *entries, int count, int i)
{
    for (int k = i + 1; k < count; k++) {
        if (entries[k].score > entries[i].score) {
            MoveEntry swap = entries[i];
            entries[i] = entries[k];
            entries[k] = swap;
        }
    }
}

// A small linear congruential generator, for lists that repeat from run to run.
uint32_t NextRandom(uint32_t *seed)
{
    *seed = *seed * 1103515245u + 12345u;
    return *seed >> 8;
}

// Moves 1..count with the scores drawn, in the list at PLY and in the reference.
template <class Draw> void FillBoth(MoveEntry *reference, int count, Draw draw)
{
    moveLists[PLY].count = count;
    for (int k = 0; k < count; k++) {
        reference[k] = {(Move)(k + 1), draw()};
        moveLists[PLY].entries[k] = reference[k];
    }
}

TEST_F(OrderingTest, PickGivesTheSameListAsPlainExchanges)
{
    // Random lists of every length the searches see, with scores from a few
    // values (many ties, where the exchanges reorder the rest) up to the full
    // range of the bands; the whole list must match after every pick.
    uint32_t seed = 12345;
    const int spreads[] = {1, 2, 3, 8, 50000, 64000};
    for (int round = 0; round < 3000; round++) {
        int count = (int)(NextRandom(&seed) % 80);
        int spread = spreads[round % 6];
        MoveEntry reference[MOVE_LIST_CAPACITY];
        FillBoth(reference, count,
                 [&]() { return (int32_t)(NextRandom(&seed) % spread) - spread / 4; });
        for (int i = 0; i < count; i++) {
            ReferencePick(reference, count, i);
            PickNextMove(PLY, i);
            for (int k = 0; k < count; k++) {
                ASSERT_EQ(moveLists[PLY].entries[k].move, reference[k].move)
                    << "round " << round << " pick " << i << " slot " << k;
                ASSERT_EQ(moveLists[PLY].entries[k].score, reference[k].score);
            }
        }
    }
}

TEST_F(OrderingTest, PicksStopAtAZeroScoreWithTheSameOrder)
{
    // The searches' scores are never negative: once a pick returns 0 the rest
    // of the list must come in the order it stands, as further picks would give.
    uint32_t seed = 777;
    const int spreads[] = {1, 2, 3, 8, 50000};
    for (int round = 0; round < 2000; round++) {
        int count = (int)(NextRandom(&seed) % 60);
        int spread = spreads[round % 5];
        MoveEntry reference[MOVE_LIST_CAPACITY];
        // Half the scores 0, as for quiet moves without history.
        FillBoth(reference, count, [&]() {
            return NextRandom(&seed) % 2 ? 0 : (int32_t)(NextRandom(&seed) % spread);
        });
        int picked = -1;
        for (int i = 0; i < count; i++) {
            ReferencePick(reference, count, i);
            if (picked != 0) {
                picked = PickNextMove(PLY, i);
                ASSERT_EQ(picked, reference[i].score) << "round " << round << " pick " << i;
            }
            ASSERT_EQ(moveLists[PLY].entries[i].move, reference[i].move)
                << "round " << round << " pick " << i;
        }
    }
}

TEST_F(OrderingTest, HistoryCreditsTheSquareOfTheDepthInPlies)
{
    struct {
        Move move;
        int depth;
        int credit;
    } cases[] = {
        {M(62, 45, WN), 16, 1},        {M(62, 45, WN), 32, 4},
        {M(62, 45, WN), 160, 100},     {M(62, 45, WN), 24, 2},      // 576 / 256, integer division
        {M(62, 45, WN), 8, 0},         {M(62, 45, WN, BP), 160, 0}, // a capture is never credited
        {M(12, 4, WP, 0, WQ), 32, 4},                               // a plain promotion is
        {M(12, 3, WP, BR, WQ), 32, 0},                              // a capturing promotion is not
        {M(11, 19, BP), 48, 9}, // by the piece code with its colour
    };
    for (const auto &c : cases) {
        ClearKillersAndHistory();
        UpdateHistory(c.move, c.depth);
        EXPECT_EQ(ordering.history[MoveTo(c.move)][MovePiece(c.move)], c.credit) << c.depth;
    }
    ClearKillersAndHistory();
    UpdateHistory(M(11, 19, BP), 48);
    EXPECT_EQ(ordering.history[19][WP], 0);
}

TEST_F(OrderingTest, HistoryHalvesEveryEntryAtTheLimit)
{
    ordering.history[45][WN] = 8100;
    ordering.history[0][BQ] = 7;
    ordering.history[63][WK] = 8191;
    UpdateHistory(M(62, 45, WN), 160); // 8,200
    EXPECT_EQ(ordering.history[45][WN], 4100);
    EXPECT_EQ(ordering.history[0][BQ], 3);
    EXPECT_EQ(ordering.history[63][WK], 4095);

    // Just below the limit nothing is halved.
    ClearKillersAndHistory();
    ordering.history[45][WN] = 8190;
    ordering.history[0][BQ] = 7;
    UpdateHistory(M(62, 45, WN), 16);
    EXPECT_EQ(ordering.history[45][WN], 8191);
    EXPECT_EQ(ordering.history[0][BQ], 7);
    UpdateHistory(M(62, 45, WN), 16); // exactly 8,192 halves
    EXPECT_EQ(ordering.history[45][WN], 4096);
}

// At every node of the tree below the position, for every move of the list as
// the hash move: HashMoveComesFirst says 1 exactly when the first pick over
// the list so scored brings that move forward. Counts both answers.
void CompareHashMoveFirst(Position *position, int depth, const char *fen, int counts[2])
{
    const int ply = PLY + 1 + depth;
    GenerateMoves(position, ply);
    const MoveList &list = moveLists[ply];
    const std::vector<MoveEntry> generated(list.entries, list.entries + list.count);
    for (const MoveEntry &hash : generated) {
        std::copy(generated.begin(), generated.end(), list.entries);
        PickFirstMove(ply, ScoreMoves(ply, hash.move));
        const int first = list.entries[0].move == hash.move;
        EXPECT_EQ(HashMoveComesFirst(position, hash.move), first)
            << fen << " " << std::hex << hash.move;
        counts[first]++;
        // A word off the list never comes first, such as the move of the other side.
        EXPECT_EQ(HashMoveComesFirst(position, hash.move ^ 1u << 8), 0) << fen;
    }
    if (depth == 0)
        return;
    for (const MoveEntry &entry : generated) {
        if (!MakeMove(position, entry.move))
            continue;
        CompareHashMoveFirst(position, depth - 1, fen, counts);
        UnmakeMove(position);
    }
}

TEST_F(OrderingTest, HashMoveComesFirstWhenTheFirstPickBringsIt)
{
    ordering.killers[PLY + 1] = M(52, 36, WP);
    for (int i = 0; i < HISTORY_ENTRIES; i++)
        (&ordering.history[0][0])[i] = (i * 37) % 97;
    const struct {
        const char *fen;
        int depth;
    } cases[] = {
        // Rooks and queens attacked by every kind of piece, pinned ones too, by
        // the king, by pawns that promote as they take; a rook taken by one piece
        // alone, and by two.
        {KIWIPETE, 2},
        {"r1b1r1k1/1pq1bp1p/p3pBp1/3pR3/7Q/1PN3P1/P1P2PBP/5RK1 w - - 0 1", 2},
        {"1r2k3/P1P5/8/8/8/8/5p1p/4K1R1 w - - 0 1", 1},
        {"1r2k3/P7/8/8/8/8/7p/4K1R1 b - - 0 1", 1},
        {"3qk3/8/3n1b2/2p5/1N6/8/8/Q2RK3 w - - 0 1", 2},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", 0},
        {"4k3/4q3/8/8/8/8/4B3/4K3 w - - 0 1", 0},
        {"rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P3P/P1P1P3/RNBQKBNR w KQkq e6 0 1", 2},
    };
    int counts[2] = {0, 0};
    for (const auto &c : cases) {
        Position *position = NewPosition();
        ASSERT_EQ(ReadFen(position, c.fen), 1) << c.fen;
        CompareHashMoveFirst(position, c.depth, c.fen, counts);
        FreePosition(position);
    }
    EXPECT_GT(counts[0], 10000);
    EXPECT_GT(counts[1], 100000);
}

TEST_F(OrderingTest, TrialsScoreFromTheHistoryAsItStoodWhenTheyBegan)
{
    // Nested trials at random, each holding a copy of the history from its
    // start; writes at every depth (the deep ones halve the table often, and
    // fill the log until it is compacted); each trial ended by scoring, which
    // must give the scores of the copy and leave the history as it is, or
    // closed without, as a cut-off or a stop closes it.
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, KIWIPETE), 1);
    GenerateMoves(position, PLY);
    const std::vector<MoveEntry> generated(moveLists[PLY].entries,
                                           moveLists[PLY].entries + moveLists[PLY].count);
    typedef std::array<int32_t, HISTORY_ENTRIES> Table;
    int32_t *const history = &ordering.history[0][0];
    auto save = [&]() {
        Table table;
        std::copy(history, history + HISTORY_ENTRIES, table.begin());
        return table;
    };
    std::vector<Table> opened;
    uint32_t seed = 4242;
    int scored = 0, compactions = 0, halvings = 0;
    // Ends the innermost trial by scoring the list from it.
    auto scoreInnermost = [&]() {
        const int level = (int)opened.size() - 1;
        const Move hashMove = generated[NextRandom(&seed) % generated.size()].move;
        const Table now = save();
        std::copy(opened.back().begin(), opened.back().end(), history);
        std::copy(generated.begin(), generated.end(), moveLists[PLY].entries);
        const int expectedTop = ScoreMoves(PLY, hashMove);
        const std::vector<MoveEntry> expected(moveLists[PLY].entries,
                                              moveLists[PLY].entries + generated.size());
        std::copy(now.begin(), now.end(), history);
        std::copy(generated.begin(), generated.end(), moveLists[PLY].entries);
        EXPECT_EQ(ScoreMovesBeforeTrial(level, PLY, hashMove), expectedTop);
        for (size_t i = 0; i < generated.size(); i++)
            EXPECT_EQ(moveLists[PLY].entries[i].score, expected[i].score) << level;
        EXPECT_TRUE(save() == now) << level;
        opened.pop_back();
        scored++;
    };
    // The outermost trial stays open to the end, for the log to fill.
    EXPECT_EQ(BeginHistoryTrial(), 0);
    opened.push_back(save());
    for (int step = 0; step < 200000 && !HasFailure(); step++) {
        const uint32_t r = NextRandom(&seed) % 1000;
        if (r < 30 && opened.size() < HISTORY_LOG_LEVELS) {
            EXPECT_EQ(BeginHistoryTrial(), (int)opened.size());
            opened.push_back(save());
        } else if (r < 55 && opened.size() > 1) {
            scoreInnermost();
        } else if (r < 60 && opened.size() > 1) {
            // A cut-off closes the innermost; a stop may close several at once.
            const int level = NextRandom(&seed) % 4 ? (int)opened.size() - 1 : 1;
            EndHistoryTrial(level);
            opened.resize(level);
        } else {
            const int piece = 2 + NextRandom(&seed) % 12;
            const Move move = M(NextRandom(&seed) % 64, NextRandom(&seed) % 64, piece);
            const int depth = r % 3 ? 16 * (1 + NextRandom(&seed) % 8) : 1024;
            const int length = historyLog.length, before = history[(move >> 8) & 1023];
            UpdateHistory(move, depth);
            halvings += history[(move >> 8) & 1023] < before;
            compactions += historyLog.length < length;
        }
        ASSERT_EQ(historyLog.open, (int)opened.size());
    }
    while (!opened.empty())
        scoreInnermost();
    EXPECT_EQ(historyLog.length, 0);
    EXPECT_GT(scored, 1000);
    EXPECT_GT(halvings, 1000);
    EXPECT_GT(compactions, 10);
    // A stop from within closes every trial.
    BeginHistoryTrial();
    BeginHistoryTrial();
    UpdateHistory(M(62, 45, WN), 32);
    EndHistoryTrial(0);
    EXPECT_EQ(historyLog.open, 0);
    EXPECT_EQ(historyLog.length, 0);
    FreePosition(position);
}

TEST_F(OrderingTest, ClearLeavesNoKillerAndNoHistory)
{
    ordering.killers[0] = M(62, 45, WN);
    ordering.killers[63] = M(62, 45, WN);
    ordering.history[63][13] = 5;
    ClearKillersAndHistory();
    for (int ply = 0; ply < 64; ply++)
        EXPECT_EQ(ordering.killers[ply], 0u);
    for (int p = 0; p < 14; p++)
        for (int s = 0; s < 64; s++)
            EXPECT_EQ(ordering.history[s][p], 0);
    FillList(PLY, {M(62, 45, WN)});
    ScoreMoves(PLY, 0);
    EXPECT_EQ(moveLists[PLY].entries[0].score, 0);
}

} // namespace
