// Make, unmake and null move: exact restoration, legality, castling rights, and
// positions from malformed FEN that must stay consistent under every move.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "driver/perft.h"
#include "driver/perft_leaf.h"
#include "movegen/generate.h"
#include "movegen/pseudolegal.h"
#include "movegen/san.h"

namespace
{

// Every field but lastMove, and the undo records in use.
::testing::AssertionResult SameState(const Position *a, const Position *b)
{
    if (memcmp(a->bb, b->bb, sizeof(a->bb)) != 0)
        return ::testing::AssertionFailure() << "bitboards differ";
    if (memcmp(a->board, b->board, sizeof(a->board)) != 0)
        return ::testing::AssertionFailure() << "board differs";
    if (memcmp(a->count, b->count, sizeof(a->count)) != 0)
        return ::testing::AssertionFailure() << "counts differ";
    // With several kings of a colour (malformed set-ups) the entry follows the king
    // last moved; it is exact whenever it names the one king of its colour.
    for (int c = WHITE; c <= BLACK; c++)
        if (b->count[WK | c] == 1 && b->board[b->king[c]] == (WK | c) && a->king[c] != b->king[c])
            return ::testing::AssertionFailure() << "king entry differs";
    if (a->castling != b->castling || a->ep != b->ep || a->fifty != b->fifty || a->key != b->key ||
        a->material[0] != b->material[0] || a->material[1] != b->material[1] || a->opp != b->opp ||
        a->ply != b->ply || a->side != b->side || a->undoCount != b->undoCount)
        return ::testing::AssertionFailure() << "scalar fields differ";
    for (int i = 0; i < a->undoCount; i++)
        if (a->undo[i].key != b->undo[i].key || a->undo[i].move != b->undo[i].move ||
            a->undo[i].ep != b->undo[i].ep || a->undo[i].castling != b->undo[i].castling ||
            a->undo[i].fifty != b->undo[i].fifty)
            return ::testing::AssertionFailure() << "undo record " << i << " differs";
    return ::testing::AssertionSuccess();
}

// Makes the move and takes it back at once, as perft's last ply does: 1 when it
// was legal.
int MakeAndTakeBack(Position *position, Move move)
{
    return MakeAndTakeBackFields(position, position->freeMovers[position->undoCount],
                                 MoveFrom(move), MoveTo(move), MovePiece(move), MoveCaptured(move),
                                 MovePromotion(move));
}

// The piece key of the board, for comparison with the incremental key.
uint64_t PieceKey(const Position *position)
{
    uint64_t key = 0;
    for (int s = 0; s < 64; s++)
        if (position->board[s] != NOPIECE)
            key ^= ZOBRIST[s][position->board[s]];
    return key;
}

// Counts leaf nodes, checking at every node that make and unmake restore the
// position exactly, that the key matches the side to move, and that perft's last
// ply, which makes few of the moves, counts as many legal moves as MakeMove finds.
uint64_t CheckedPerft(Position *position, int depth, int ply, int rootSide, bool *ok)
{
    if (depth == 0)
        return 1;
    GenerateMoves(position, ply);
    uint64_t nodes = 0, legal = 0;
    Position before;
    CopyPosition(&before, position);
    // Counted before the moves: with several kings of a colour the make of one
    // moves the king entry to it.
    const uint64_t counted = CountLeafMoves(position);
    if (!SameState(position, &before))
        *ok = false;
    for (int i = 0; i < moveLists[ply].count && *ok; i++) {
        Move move = moveLists[ply].entries[i].move;
        if (MakeMove(position, move)) {
            legal++;
            uint64_t expected =
                PieceKey(position) ^ (position->side != rootSide ? ZOBRIST_SIDE : 0);
            if (!PositionOk(position) || position->key != expected || position->lastMove != move)
                *ok = false;
            nodes += CheckedPerft(position, depth - 1, ply + 1, rootSide, ok);
            UnmakeMove(position);
        }
        if (!SameState(position, &before))
            *ok = false;
    }
    if (*ok && counted != legal) {
        char fen[FEN_BUFFER_SIZE];
        ADD_FAILURE() << "perft's last ply counts " << counted << " legal moves, MakeMove " << legal
                      << ": " << WriteFen(position, fen);
        *ok = false;
    }
    return nodes;
}

struct MakeFixture : testing::Test {
    Position *pos = nullptr;
    void SetUp() override { pos = NewPosition(); }
    void TearDown() override { FreePosition(pos); }
};

using Perft = MakeFixture;
using MakeMoveTest = MakeFixture;
using NullMove = MakeFixture;
using MalformedFen = MakeFixture;

// Each row of the perft file at its deepest depth small enough to count here: the well-known
// positions, the colour mirror of one of them, and the trees aimed at one special move each.
TEST_F(Perft, KnownCountsWithExactRestoration)
{
    for (const PerftRow &row : ReadPerftRows()) {
        int depth = (int)row.totals.size();
        while (depth > 1 && row.totals[depth - 1] > UNIT_PERFT_LEAVES)
            depth--;
        ASSERT_EQ(ReadFen(pos, row.fen.c_str()), 1) << row.name;
        bool ok = true;
        EXPECT_EQ(CheckedPerft(pos, depth, 0, pos->side, &ok), row.totals[depth - 1])
            << row.name << " depth " << depth;
        EXPECT_TRUE(ok) << row.name;
    }
}

TEST_F(MakeMoveTest, DoubleStepFromTheStart)
{
    SetStartPosition(pos);
    Position before;
    CopyPosition(&before, pos);
    Move e2e4 = ComposeMove(Sq("e2"), Sq("e4"), WP, 0, 0);
    ASSERT_EQ(MakeMove(pos, e2e4), 1);
    EXPECT_EQ(pos->ep, 44);
    EXPECT_EQ(pos->fifty, 0);
    EXPECT_EQ(pos->ply, 1);
    EXPECT_EQ(pos->side, BLACK);
    EXPECT_EQ(pos->opp, WHITE);
    EXPECT_EQ(pos->castling, 0x0F);
    EXPECT_EQ(pos->key, 0x63802593274359FDULL);
    EXPECT_EQ(pos->lastMove, e2e4);
    EXPECT_EQ(pos->undoCount, 1);
    EXPECT_EQ(pos->undo[0].key, before.key);
    EXPECT_EQ(pos->undo[0].move, e2e4);
    UnmakeMove(pos);
    EXPECT_TRUE(SameState(pos, &before));
    EXPECT_EQ(pos->lastMove, e2e4);

    ASSERT_EQ(MakeMove(pos, ComposeMove(Sq("g1"), Sq("f3"), WN, 0, 0)), 1);
    EXPECT_EQ(pos->fifty, 1);
    EXPECT_EQ(pos->ep, NOSQUARE);
}

// One move from a position: result, changed squares and fields, then unmake.
TEST_F(MakeMoveTest, SpecialMovesAndTheirUnmake)
{
    // clang-format off
    struct Case {
        const char *what, *fen;
        const char *from, *to;
        int piece, captured, promotion;
        // After the move:
        const char *emptied[2];
        const char *filled;
        int filledPiece;
        int castling, materialWhite, materialBlack, fifty;
    } cases[] = {
        // what, fen, from, to, piece, captured, promotion,
        // emptied squares, filled square and piece, castling, material W and B, fifty
        {"quiet knight move", "4k3/8/8/8/8/8/8/4K1N1 w - - 7 1", "g1", "f3", WN, 0, 0,
         {"g1", nullptr}, "f3", WN, 0, 400, 0, 8},
        {"capture resets the clock", "4k3/8/8/8/8/5r2/8/4K1N1 w - - 7 1", "g1", "f3", WN, BR, 0,
         {"g1", nullptr}, "f3", WN, 0, 400, 0, 0},
        {"white en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5", "d6", WP, BP, 0,
         {"e5", "d5"}, "d6", WP, 0, 100, 0, 0},
        {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4", "e3", BP, WP, 0,
         {"d4", "e4"}, "e3", BP, 0, 0, 100, 0},
        {"promotion", "8/4P3/8/8/8/8/8/k3K3 w - - 3 1", "e7", "e8", WP, 0, WQ,
         {"e7", nullptr}, "e8", WQ, 0, 1200, 0, 0},
        {"promotion with capture", "4r3/3P4/8/8/8/8/8/k3K3 w - - 0 1", "d7", "e8", WP, BR, WQ,
         {"d7", nullptr}, "e8", WQ, 0, 1200, 0, 0},
        {"black under-promotion", "k7/8/8/8/8/8/p7/4K3 b - - 0 1", "a2", "a1", BP, 0, BN,
         {"a2", nullptr}, "a1", BN, 0, 0, 400, 0},
        {"white castles king side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "g1", WK, 0, 0,
         {"e1", "h1"}, "g1", WK, 0x1C, 1200, 1200, 1},
        {"white castles queen side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "c1", WK, 0, 0,
         {"e1", "a1"}, "c1", WK, 0x2C, 1200, 1200, 1},
        {"black castles king side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "g8", BK, 0, 0,
         {"e8", "h8"}, "g8", BK, 0x43, 1200, 1200, 1},
        {"black castles queen side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "c8", BK, 0, 0,
         {"e8", "a8"}, "c8", BK, 0x83, 1200, 1200, 1},
        // An attack on b1 does not stop the queen-side castling.
        {"queen side with b1 attacked", "r3k2r/8/8/8/8/n7/8/R3K2R w KQkq - 0 1", "e1", "c1", WK,
         0, 0, {"e1", "a1"}, "c1", WK, 0x2C, 1200, 1600, 1},
        {"rook h1 clears only the king side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1", "h5",
         WR, 0, 0, {"h1", nullptr}, "h5", WR, 0x0E, 1200, 1200, 1},
        {"capture on a8 clears black queen side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1",
         "a8", WR, BR, 0, {"a1", nullptr}, "a8", WR, 0x05, 1200, 600, 0},
        {"king move clears both rights", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "d8", BK,
         0, 0, {"e8", nullptr}, "d8", BK, 0x03, 1200, 1200, 1},
    };
    // clang-format on
    for (const Case &c : cases) {
        ASSERT_EQ(ReadFen(pos, c.fen), 1) << c.what;
        Position before;
        CopyPosition(&before, pos);
        int mover = ColourOf(c.piece);
        Move move = WordOf(pos, Sq(c.from), Sq(c.to), c.piece, c.captured, c.promotion);
        ASSERT_EQ(MakeMove(pos, move), 1) << c.what;
        EXPECT_TRUE(PositionOk(pos)) << c.what;
        for (const char *square : c.emptied) {
            if (square) {
                EXPECT_EQ(pos->board[Sq(square)], NOPIECE) << c.what << " " << square;
            }
        }
        EXPECT_EQ(pos->board[Sq(c.filled)], c.filledPiece) << c.what;
        EXPECT_EQ(pos->castling, c.castling) << c.what;
        EXPECT_EQ(pos->material[WHITE], c.materialWhite) << c.what;
        EXPECT_EQ(pos->material[BLACK], c.materialBlack) << c.what;
        EXPECT_EQ(pos->fifty, c.fifty) << c.what;
        EXPECT_EQ(pos->side, 1 - mover) << c.what;
        if (c.promotion) {
            EXPECT_EQ(pos->count[c.promotion], before.count[c.promotion] + 1) << c.what;
            EXPECT_EQ(pos->count[c.piece], before.count[c.piece] - 1) << c.what;
        }
        if (c.captured) {
            EXPECT_EQ(pos->count[c.captured], before.count[c.captured] - 1) << c.what;
        }
        if (c.piece == WK || c.piece == BK) {
            EXPECT_EQ(pos->king[mover], Sq(c.to)) << c.what;
        }
        UnmakeMove(pos);
        EXPECT_TRUE(SameState(pos, &before)) << c.what;
    }
}

TEST_F(MakeMoveTest, CastledRookPlacement)
{
    struct Case {
        const char *from, *to, *rookFrom, *rookTo;
        int king, rook;
    } cases[] = {
        {"e1", "g1", "h1", "f1", WK, WR},
        {"e1", "c1", "a1", "d1", WK, WR},
        {"e8", "g8", "h8", "f8", BK, BR},
        {"e8", "c8", "a8", "d8", BK, BR},
    };
    for (const Case &c : cases) {
        const char *fen = c.king == WK ? "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
                                       : "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
        ReadFen(pos, fen);
        ASSERT_EQ(MakeMove(pos, WordOf(pos, Sq(c.from), Sq(c.to), c.king, 0, 0)), 1);
        EXPECT_EQ(pos->board[Sq(c.rookTo)], c.rook) << c.to;
        EXPECT_EQ(pos->board[Sq(c.rookFrom)], NOPIECE) << c.to;
        UnmakeMove(pos);
        EXPECT_EQ(pos->board[Sq(c.rookFrom)], c.rook) << c.to;
        EXPECT_EQ(pos->board[Sq(c.from)], c.king) << c.to;
    }
}

// Refused moves return 0 and leave everything but lastMove as it was.
TEST_F(MakeMoveTest, IllegalMovesChangeNothing)
{
    struct Case {
        const char *what, *fen, *from, *to;
        int piece, captured;
    } cases[] = {
        {"pinned knight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2", "c3", WN, 0},
        {"pinned bishop on a diagonal", "4k3/8/8/b7/8/8/3B4/4K3 w - - 0 1", "d2", "e3", WB, 0},
        {"king into a pawn attack", "4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", "e1", "e2", WK, 0},
        {"king next to the king", "8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e1", "e2", WK, 0},
        {"king captures a defended piece", "4k3/8/8/8/8/8/3rr3/4K3 w - - 0 1", "e1", "d2", WK, BR},
        {"move ignoring check", "4k3/4r3/8/8/8/8/8/R3K3 w - - 0 1", "a1", "a2", WR, 0},
        {"en passant exposing the king", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "e5", "d6", WP, BP},
        {"castling out of check", "4k3/4r3/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", WK, 0},
        {"castling through an attacked f1", "4k3/5r2/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", WK, 0},
        {"castling into an attacked g1", "4k3/6r1/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", WK, 0},
        {"queen side through d1", "4k3/3r4/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "c1", WK, 0},
        {"black castling through f8", "4k2r/8/8/8/8/8/8/4KR2 b k - 0 1", "e8", "g8", BK, 0},
        {"black castling into c8 (knight)", "r3k3/8/1N6/8/8/8/8/4K3 b q - 0 1", "e8", "c8", BK, 0},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(ReadFen(pos, c.fen), 1) << c.what;
        Position before;
        CopyPosition(&before, pos);
        Move move = WordOf(pos, Sq(c.from), Sq(c.to), c.piece, c.captured, 0);
        EXPECT_EQ(MakeMove(pos, move), 0) << c.what;
        EXPECT_TRUE(SameState(pos, &before)) << c.what;
        EXPECT_EQ(pos->lastMove, move) << c.what;
    }
}

// Words no generator makes, with fields that do not fit the move: the unmake
// must sort them as the make did and bring the position back exactly.
TEST_F(MakeMoveTest, OddWordsComeBackExactly)
{
    const char *fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const Move words[] = {
        ComposeMove(Sq("e1"), Sq("g1"), WK, 0, WQ), // castling with a promotion field
        ComposeMove(Sq("e1"), Sq("c1"), WK, 0, WN),
        ComposeMove(Sq("e1"), Sq("e2"), WK, 0, WR), // king step with a promotion field
    };
    for (const Move move : words) {
        ASSERT_EQ(ReadFen(pos, fen), 1);
        Position before;
        CopyPosition(&before, pos);
        if (MakeMove(pos, move)) {
            EXPECT_TRUE(PositionOk(pos)) << move;
            UnmakeMove(pos);
        }
        EXPECT_TRUE(PositionOk(pos)) << move;
        EXPECT_TRUE(SameState(pos, &before)) << move;
        EXPECT_EQ(pos->material[WHITE], before.material[WHITE]) << move;
        MakeAndTakeBack(pos, move);
        EXPECT_TRUE(SameState(pos, &before)) << move;
    }
}

// MakeAndTakeBack, from the word or from its fields, and CastleAndTakeBack answer
// as MakeMove does and leave the position as MakeMove and UnmakeMove do, for every
// kind of move, with and without the free movers.
TEST_F(MakeMoveTest, MakeAndTakeBackAgreesWithMakeAndUnmake)
{
    const char *fens[] = {
        KIWIPETE,
        KIWIPETE_BLACK_TO_MOVE,
        "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/4r3/8/8/8/8/4N3/R3K2R w KQ - 0 1",
    };
    for (const char *fen : fens)
        for (bool mark : {false, true}) {
            ASSERT_EQ(ReadFen(pos, fen), 1) << fen;
            GenerateMoves(pos, 1);
            if (mark)
                MarkFreeMovers(pos);
            Position *reference = NewPosition();
            for (int i = 0; i < moveLists[1].count; i++) {
                const Move move = moveLists[1].entries[i].move;
                CopyPosition(reference, pos);
                const int legal = MakeMove(reference, move);
                if (legal)
                    UnmakeMove(reference);
                EXPECT_EQ(MakeAndTakeBack(pos, move), legal) << fen << " move " << i;
                EXPECT_TRUE(SameState(pos, reference)) << fen << " move " << i;
                // The same from the fields, as perft's last ply hands them over,
                // and castling from its word, as that ply makes it.
                if (IsCastling(move))
                    EXPECT_EQ(CastleAndTakeBack(pos, move), legal) << fen << " move " << i;
                else
                    EXPECT_EQ(MakeAndTakeBackFields(pos, pos->freeMovers[pos->undoCount],
                                                    MoveFrom(move), MoveTo(move), MovePiece(move),
                                                    MoveCaptured(move), MovePromotion(move)),
                              legal)
                        << fen << " move " << i;
                EXPECT_TRUE(SameState(pos, reference)) << fen << " move " << i;
            }
            FreePosition(reference);
        }
}

// Castling follows the position's record, not fixed squares: with White's queen
// side rook on b1 the generator, the hash-move test, the notation, the make and
// perft's last ply castle it to d1 past a knight on a1, and only that rook's
// move drops the right.
TEST_F(MakeMoveTest, CastlingFollowsTheRecord)
{
    ASSERT_EQ(ReadFen(pos, "r3k2r/8/8/8/8/8/8/NR2K2R w - - 0 1"), 1);
    const int kings[2] = {Sq("e1"), Sq("e8")};
    const int rooks[4] = {Sq("h1"), Sq("b1"), Sq("h8"), Sq("a8")};
    SetCastling(&pos->castle, kings, rooks);
    pos->castling = 0x0F;
    const Move longCastling = ComposeCastling(Sq("e1"), Sq("c1"), WK, Sq("b1"));
    GenerateMoves(pos, 0);
    const MoveList &list = moveLists[0];
    ASSERT_GE(list.count, 2);
    EXPECT_EQ(list.entries[list.count - 2].move, ComposeCastling(Sq("e1"), Sq("g1"), WK, Sq("h1")));
    EXPECT_EQ(list.entries[list.count - 1].move, longCastling);
    EXPECT_TRUE(IsPseudoLegal(pos, longCastling));
    char san[16];
    EXPECT_STREQ(MoveToSan(pos, longCastling, san), "O-O-O");

    Position before;
    CopyPosition(&before, pos);
    ASSERT_EQ(MakeMove(pos, longCastling), 1);
    EXPECT_EQ(pos->board[Sq("d1")], WR);
    EXPECT_EQ(pos->board[Sq("c1")], WK);
    EXPECT_EQ(pos->board[Sq("b1")], NOPIECE);
    EXPECT_EQ(pos->board[Sq("a1")], WN);
    EXPECT_EQ(pos->castling, CASTLED_WQ | CASTLE_BK | CASTLE_BQ);
    EXPECT_TRUE(PositionOk(pos));
    UnmakeMove(pos);
    EXPECT_TRUE(SameState(pos, &before));

    ASSERT_EQ(MakeMove(pos, ComposeMove(Sq("a1"), Sq("b3"), WN, NOPIECE, NOPIECE)), 1);
    EXPECT_EQ(pos->castling, 0x0F);
    UnmakeMove(pos);
    ASSERT_EQ(MakeMove(pos, ComposeMove(Sq("b1"), Sq("b2"), WR, NOPIECE, NOPIECE)), 1);
    EXPECT_EQ(pos->castling, CASTLE_WK | CASTLE_BK | CASTLE_BQ);
    UnmakeMove(pos);

    bool ok = true;
    CheckedPerft(pos, 3, 0, pos->side, &ok);
    EXPECT_TRUE(ok);
}

// Castling where the king stays, steps one square, swaps with its rook or crosses
// five: king and rook land on the targets, the clock counts on, nothing is taken,
// both rights of the side go, and the unmake brings back the position exactly.
TEST_F(MakeMoveTest, Chess960CastlingPlacement)
{
    const struct {
        const char *fen, *king, *kingTo, *rook, *rookTo;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/6KR w H - 3 1", "g1", "g1", "h1", "f1"},
        {"4k3/8/8/8/8/8/8/RK6 w A - 3 1", "b1", "c1", "a1", "d1"},
        {"4k3/8/8/8/8/8/8/5KR1 w G - 3 1", "f1", "g1", "g1", "f1"},
        {"4k3/8/8/8/8/8/8/1K3R2 w F - 3 1", "b1", "g1", "f1", "f1"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 b KQkq - 3 1", "e8", "c8", "b8", "d8"},
        {"2kr4/8/8/8/8/8/8/4K3 b d - 3 1", "c8", "g8", "d8", "f8"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ReadFen(pos, c.fen), 1) << c.fen;
        const int side = pos->side, king = WK | side, rook = WR | side;
        const Move move = ComposeCastling(Sq(c.king), Sq(c.kingTo), king, Sq(c.rook));
        EXPECT_TRUE(IsPseudoLegal(pos, move)) << c.fen;
        EXPECT_EQ(MoveCaptured(move), NOPIECE) << c.fen;
        Position before;
        CopyPosition(&before, pos);
        ASSERT_EQ(MakeMove(pos, move), 1) << c.fen;
        EXPECT_EQ(pos->board[Sq(c.kingTo)], king) << c.fen;
        EXPECT_EQ(pos->board[Sq(c.rookTo)], rook) << c.fen;
        EXPECT_EQ(pos->king[side], Sq(c.kingTo)) << c.fen;
        for (const char *square : {c.king, c.rook})
            if (strcmp(square, c.kingTo) != 0 && strcmp(square, c.rookTo) != 0) {
                EXPECT_EQ(pos->board[Sq(square)], NOPIECE) << c.fen << " " << square;
            }
        EXPECT_EQ(pos->fifty, 4) << c.fen;
        EXPECT_EQ(pos->castling & (3 << 2 * side), 0) << c.fen;
        EXPECT_EQ(pos->material[side], before.material[side]) << c.fen;
        EXPECT_TRUE(PositionOk(pos)) << c.fen;
        UnmakeMove(pos);
        EXPECT_TRUE(SameState(pos, &before)) << c.fen;
    }
}

// Chess960's castling cases, each field form of a case reading the same; the
// counts are stockfish's (UCI_Chess960, go perft). KQkq of a king off the e-file
// need Chess960.
TEST_F(Perft, Chess960CastlingCases)
{
    const struct {
        const char *what, *placement, *fields[3];
        uint64_t totals[3];
    } cases[] = {
        {"O-O with the king on g1", "4k3/8/8/8/8/8/8/6KR w", {"H", "K"}, {12, 53, 948}},
        {"O-O-O lands the king where b1c1 would",
         "4k3/8/8/8/8/8/8/RK6 w",
         {"A", "Q"},
         {12, 53, 945}},
        {"the rook shields c1: no castling", "4k3/8/8/8/8/8/8/qR1K4 w", {"B", "Q"}, {7, 126, 1558}},
        {"inner rook", "4k3/8/8/8/8/8/8/RR2K3 w", {"B"}, {22, 96, 2645}},
        {"outer rook", "4k3/8/8/8/8/8/8/RR2K3 w", {"Q", "A"}, {21, 93, 2576}},
        {"king and rook swap", "4k3/8/8/8/8/8/8/5KR1 w", {"G", "K"}, {13, 58, 1033}},
        {"only the rook crosses an attacked b1",
         "1r5k/8/8/8/8/8/8/R3K3 w",
         {"Q", "A"},
         {16, 247, 3763}},
        {"the king crosses five squares, the rook stays",
         "4k3/8/8/8/8/8/8/1K3R2 w",
         {"F", "K"},
         {18, 60, 1054}},
        {"target occupied", "4k3/8/8/8/8/8/8/1K3Rr1 w", {"F", "K"}, {9, 101, 1409}},
        {"the rook's target would shield the king in check",
         "r1k1Q3/8/8/8/8/8/8/4K3 b",
         {"a", "q"},
         {2, 50, 622}},
        {"inner rooks both sides",
         "2r1kr2/8/8/8/8/8/8/1R2K1R1 w",
         {"GBfc", "KQkq"},
         {22, 501, 11459}},
        {"a game of the public suite",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w",
         {"HFhf", "KQkq"},
         {21, 528, 12189}},
    };
    chess960 = true;
    for (const auto &c : cases)
        for (const char *field : c.fields) {
            if (!field)
                continue;
            const std::string fen = std::string(c.placement) + " " + field + " - 0 1";
            ASSERT_EQ(ReadFen(pos, fen.c_str()), 1) << fen;
            for (int depth = 1; depth <= 3; depth++) {
                bool ok = true;
                EXPECT_EQ(CheckedPerft(pos, depth, 0, pos->side, &ok), c.totals[depth - 1])
                    << c.what << ": " << fen << " depth " << depth;
                EXPECT_TRUE(ok) << fen;
                EXPECT_EQ(PerftCount(pos, depth), c.totals[depth - 1]) << fen << " depth " << depth;
            }
        }
    chess960 = false;
}

TEST_F(MakeMoveTest, UnmakeOnEmptyStackDoesNothing)
{
    SetStartPosition(pos);
    Position before;
    CopyPosition(&before, pos);
    UnmakeMove(pos);
    UnmakeNullMove(pos);
    EXPECT_TRUE(SameState(pos, &before));
}

// A full undo stack refuses further moves instead of writing past it; the last slot
// stays free for a null move.
TEST_F(MakeMoveTest, FullUndoStackRefusesMoves)
{
    ReadFen(pos, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    Move out = ComposeMove(Sq("a1"), Sq("a2"), WR, 0, 0);
    Move back = ComposeMove(Sq("a2"), Sq("a1"), WR, 0, 0);
    Move blackOut = ComposeMove(Sq("e8"), Sq("d8"), BK, 0, 0);
    Move blackBack = ComposeMove(Sq("d8"), Sq("e8"), BK, 0, 0);
    const Move cycle[4] = {out, blackOut, back, blackBack};
    int made = 0;
    while (MakeMove(pos, cycle[made % 4]))
        made++;
    EXPECT_EQ(made, UNDO_CAPACITY - 1);
    EXPECT_EQ(pos->undoCount, UNDO_CAPACITY - 1);
    EXPECT_TRUE(PositionOk(pos));
    Position before;
    CopyPosition(&before, pos);
    EXPECT_EQ(MakeMove(pos, cycle[made % 4]), 0);
    EXPECT_TRUE(SameState(pos, &before));
    // Perft's last ply refuses in the same way, and one slot below the top it
    // counts every legal move, as each is taken back before the next.
    MarkFreeMovers(pos);
    EXPECT_EQ(CountLeafMoves(pos), 0u);
    EXPECT_EQ(CountLastTwoPlies(pos), 0u);
    EXPECT_TRUE(SameState(pos, &before));
    UnmakeMove(pos);
    Position below;
    CopyPosition(&below, pos);
    // Two plies from one slot below the top: each move is made, the last ply
    // below it finds no room.
    MarkFreeMovers(pos);
    EXPECT_EQ(CountLastTwoPlies(pos), 0u);
    EXPECT_TRUE(SameState(pos, &below));
    GenerateMoves(pos, 1);
    uint64_t legal = 0;
    for (int i = 0; i < moveLists[1].count; i++)
        if (MakeMove(pos, moveLists[1].entries[i].move)) {
            legal++;
            UnmakeMove(pos);
        }
    MarkFreeMovers(pos);
    EXPECT_GT(legal, 2u);
    EXPECT_EQ(CountLeafMoves(pos), legal);
    EXPECT_TRUE(SameState(pos, &below));
    EXPECT_EQ(MakeMove(pos, cycle[(made - 1) % 4]), 1);
    EXPECT_TRUE(SameState(pos, &before));
    EXPECT_EQ(MakeNullMove(pos), 1);
    EXPECT_EQ(pos->undoCount, UNDO_CAPACITY);
    EXPECT_EQ(MakeNullMove(pos), 0);
    EXPECT_EQ(pos->undoCount, UNDO_CAPACITY);
    UnmakeNullMove(pos);
    EXPECT_TRUE(SameState(pos, &before));
    while (pos->undoCount > 0)
        UnmakeMove(pos);
    Position start;
    ReadFen(&start, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    start.ply = pos->ply;
    EXPECT_TRUE(SameState(pos, &start));
    EXPECT_EQ(pos->ply, 0);
}

#ifdef TAVOL_CHECKS
// Checked builds stop at the first move that breaks the position: here a capture
// of a rook that is not there.
TEST_F(MakeMoveTest, CheckedBuildCatchesAMoveThatDoesNotFit)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    ReadFen(pos, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    Move bogus = ComposeMove(Sq("a1"), Sq("a5"), WR, BR, 0);
    EXPECT_DEATH(MakeMove(pos, bogus), "position consistency check failed");
}
#endif

TEST_F(NullMove, RestoresEpAndKey)
{
    ReadFen(pos, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 5 2");
    Position before;
    CopyPosition(&before, pos);
    ASSERT_EQ(MakeNullMove(pos), 1);
    EXPECT_EQ(pos->ep, NOSQUARE);
    EXPECT_EQ(pos->side, BLACK);
    EXPECT_EQ(pos->opp, WHITE);
    EXPECT_EQ(pos->key, before.key ^ ZOBRIST_SIDE);
    EXPECT_EQ(pos->fifty, 5);
    EXPECT_EQ(pos->lastMove, 0u);
    EXPECT_EQ(pos->ply, before.ply + 1);
    EXPECT_EQ(pos->undo[0].move, 0u);
    EXPECT_TRUE(PositionOk(pos));
    UnmakeNullMove(pos);
    EXPECT_TRUE(SameState(pos, &before));
    EXPECT_EQ(pos->ep, Sq("d6"));
}

// Keys cover pieces and side only; equal pawns give equal upper halves.
TEST_F(MakeMoveTest, KeyCoverage)
{
    Position *other = NewPosition();
    ReadFen(pos, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ReadFen(other, "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    EXPECT_EQ(pos->key, other->key);
    ReadFen(pos, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    ReadFen(other, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2");
    EXPECT_EQ(pos->key, other->key);
    ReadFen(other, "3qk3/8/8/3pP3/8/8/8/2R1K3 w - - 0 2");
    EXPECT_NE(pos->key, other->key);
    EXPECT_EQ(pos->key >> 32, other->key >> 32);
    FreePosition(other);
}

// Positions no game can reach, read leniently, must survive every move the
// generator offers, two plies deep, with the invariants intact.
TEST_F(MalformedFen, EveryMoveKeepsTheInvariants)
{
    const char *texts[] = {
        "8/8/8/8/8/8/8/8 w KQkq - 0 1",
        "8/8/8/3Q4/8/8/8/8 w - - 0 1",         // White has no king
        "4k3/8/8/8/3q4/8/8/8 w - - 0 1",       // White to move without a king
        "k6k/8/8/8/8/8/8/K6K w - - 0 1",       // two kings each
        "k3k3/8/8/8/8/8/8/R3K2K w KQkq - 0 1", // king on e1 but not the last read
        "QQQQQQQQ/Q7/8/8/8/8/8/k6K w - - 0 1", // nine queens
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/kqqqqqqq/qqqqqqqq/qqqqqqqK w - - 0 1",
        "pppPPPPk/8/8/8/8/8/8/KPPPpppp w - - 0 1", // pawns on back ranks
        "pppPPPPk/8/8/8/8/8/8/KPPPpppp b - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",         // ep with no victim
        "4k3/8/8/4p3/8/8/8/3PK3 b - e3 0 1",      // ep on the wrong rank
        "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1",      // ep for the wrong side
        "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",       // rights without rooks
        "r3k2r/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", // rooks off their squares
        "R3k2R/8/8/8/8/8/8/r3K2r w KQkq - 0 1",   // rooks of the wrong colour
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/PPPP/8/8 w KQkq - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1/ppppppppppppppppppppppppppppppppppp",
        "4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", // side to move can take the king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",
    };
    for (const char *text : texts) {
        ASSERT_EQ(ReadFen(pos, text), 1) << text;
        ASSERT_TRUE(PositionOk(pos)) << text;
        bool ok = true;
        CheckedPerft(pos, 2, 0, pos->side, &ok);
        EXPECT_TRUE(ok) << text;
        EXPECT_TRUE(PositionOk(pos)) << text;
    }
    std::string huge(5000, 'Q');
    ASSERT_EQ(ReadFen(pos, huge.c_str()), 1);
    EXPECT_EQ(pos->count[WQ], 64);
    bool ok = true;
    CheckedPerft(pos, 1, 0, pos->side, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(PositionOk(pos));
}

} // namespace
