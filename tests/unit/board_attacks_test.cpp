// Attack and check detection.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include "board/attacks.h"
#include "board/fen.h"
#include "board/position.h"
#include "board/tables.h"

namespace
{

// Attack sets by walking rays square by square, to compare the table lookups with.
Bitboard WalkedAttackers(const Position *p, int square, int colour)
{
    Bitboard result = 0;
    for (int from = 0; from < 64; from++) {
        int piece = p->board[from];
        if (piece == NOPIECE || ColourOf(piece) != colour)
            continue;
        int kind = piece & ~1;
        int df = FileOf(square) - FileOf(from), dr = RowOf(square) - RowOf(from);
        int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
        bool hits = false;
        if (kind == WP)
            hits = adf == 1 && dr == (colour == WHITE ? -1 : 1);
        else if (kind == WN)
            hits = (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
        else if (kind == WK)
            hits = adf <= 1 && adr <= 1 && (adf | adr) != 0;
        else {
            bool diagonal = adf == adr && adf != 0;
            bool straight = (df == 0) != (dr == 0);
            bool lines = (kind == WB && diagonal) || (kind == WR && straight) ||
                         (kind == WQ && (diagonal || straight));
            if (lines) {
                int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
                int f = FileOf(from) + sf, r = RowOf(from) + sr;
                hits = true;
                while (8 * r + f != square) {
                    if (p->board[8 * r + f] != NOPIECE)
                        hits = false;
                    f += sf;
                    r += sr;
                }
            }
        }
        if (hits)
            result |= SQUARE_BIT[from];
    }
    return result;
}

struct AttackFixture : testing::Test {
    Position *pos = nullptr;
    void SetUp() override { pos = NewPosition(); }
    void TearDown() override { FreePosition(pos); }
};
using Attacks = AttackFixture;

TEST_F(Attacks, InitialPosition)
{
    SetStartPosition(pos);
    EXPECT_EQ(IsAttacked(pos, Sq("e4"), WHITE), 0);
    EXPECT_EQ(IsAttacked(pos, Sq("f3"), WHITE), 1);
    EXPECT_EQ(Attackers(pos, Sq("f3"), WHITE), SquareSet("e2 g2 g1"));
    EXPECT_EQ(IsAttacked(pos, Sq("e2"), WHITE), 1);
    EXPECT_EQ(Attackers(pos, Sq("e2"), WHITE), SquareSet("e1 d1 f1 g1"));
    EXPECT_EQ(IsAttacked(pos, Sq("e5"), BLACK), 0);
    EXPECT_EQ(InCheck(pos), 0);
}

TEST_F(Attacks, BlockingAndNoXRays)
{
    ReadFen(pos, "7k/8/8/8/8/8/8/B6K w - - 0 1");
    EXPECT_EQ(IsAttacked(pos, Sq("h8"), WHITE), 1);
    const char *blockers[] = {"b2", "c3", "d4", "e5", "f6", "g7"};
    for (const char *blocker : blockers)
        for (int piece : {WN, BN}) {
            PutPiece(pos, Sq(blocker), piece);
            pos->count[piece]++;
            EXPECT_EQ(IsAttacked(pos, Sq("h8"), WHITE), 0) << blocker;
            EXPECT_EQ(Attackers(pos, Sq("h8"), WHITE) & SQUARE_BIT[Sq("a1")], 0u) << blocker;
            RemovePiece(pos, Sq(blocker));
            pos->count[piece]--;
        }
    // A queen behind the bishop never counts.
    ReadFen(pos, "k7/8/8/8/8/8/1B6/Q6K w - - 0 1");
    EXPECT_EQ(Attackers(pos, Sq("h8"), WHITE), SquareSet("b2"));
    EXPECT_EQ(Attackers(pos, Sq("a8"), WHITE), SquareSet("a1"));
    // Nor a rook behind an enemy piece.
    ReadFen(pos, "k7/8/8/8/8/8/p7/R6K w - - 0 1");
    EXPECT_EQ(IsAttacked(pos, Sq("a3"), WHITE), 0);
    EXPECT_EQ(IsAttacked(pos, Sq("a2"), WHITE), 1);
}

TEST_F(Attacks, KingsAndPawns)
{
    ReadFen(pos, "8/8/8/4p3/8/8/8/K6k w - - 0 1");
    EXPECT_EQ(Attackers(pos, Sq("d4"), BLACK), SquareSet("e5"));
    EXPECT_EQ(Attackers(pos, Sq("f4"), BLACK), SquareSet("e5"));
    EXPECT_EQ(IsAttacked(pos, Sq("e4"), BLACK), 0);
    EXPECT_EQ(IsAttacked(pos, Sq("g2"), BLACK), 1); // next to the king only
    EXPECT_EQ(Attackers(pos, Sq("g2"), BLACK), SquareSet("h1"));
    EXPECT_EQ(IsAttacked(pos, Sq("b2"), WHITE), 1);
    EXPECT_EQ(IsAttacked(pos, Sq("c3"), WHITE), 0);
    // En passant plays no part: the pawn that just double-stepped is not attacked by it.
    ReadFen(pos, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(IsAttacked(pos, Sq("d5"), WHITE), 0);
    EXPECT_EQ(Attackers(pos, Sq("d6"), WHITE), SquareSet("e5"));
}

TEST_F(Attacks, InCheckUsesTheSideToMove)
{
    struct Case {
        const char *fen;
        int inCheck;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2r w - - 0 1", 1},   {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", 0},
        {"4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", 1},  {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 1},
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", 0},  {"4k3/8/8/b7/8/8/8/4K3 w - - 0 1", 1},
        {"4k3/8/8/b7/8/2P5/8/4K3 w - - 0 1", 0}, {"4k3/8/8/8/8/8/8/8 w - - 0 1", 0},
        {"Q3k3/8/8/8/8/8/8/8 b - - 0 1", 1},
    };
    for (const Case &c : cases) {
        ReadFen(pos, c.fen);
        EXPECT_EQ(InCheck(pos), c.inCheck) << c.fen;
    }
}

// The lookups agree with a square-by-square walk on every square of busy positions.
TEST_F(Attacks, AgreeWithRayWalkEverywhere)
{
    const char *fens[] = {
        START_FEN,
        KIWIPETE,
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "Q6q/1B4b1/2R2r2/3NnK2/3kN3/2r2R2/1b4B1/q6Q w - - 0 1",
        "8/8/8/3Q4/8/8/8/8 w - - 0 1",
    };
    for (const char *fen : fens) {
        ReadFen(pos, fen);
        for (int colour = WHITE; colour <= BLACK; colour++)
            for (int s = 0; s < 64; s++) {
                Bitboard walked = WalkedAttackers(pos, s, colour);
                ASSERT_EQ(Attackers(pos, s, colour), walked) << fen << " " << SquareName(s);
                ASSERT_EQ(IsAttacked(pos, s, colour), walked != 0) << fen << " " << SquareName(s);
            }
    }
}

// The pieces whose moves skip the king test: never the king, never a piece alone
// between the king and a slider of the line's kind, and none at all in check.
TEST_F(Attacks, FreeMoversLeaveOutTheKingAndThePinned)
{
    const struct {
        const char *fen;
        const char *free;
    } cases[] = {
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", "d2 e2"},
        {"4r1k1/8/8/8/8/8/P3N3/4K3 w - - 0 1", "a2"},     // pinned on the file
        {"4r1k1/8/8/8/4P3/8/4N3/4K3 w - - 0 1", "e4 e2"}, // two between: no pin
        {"4r1k1/8/8/8/4p3/8/4N3/4K3 w - - 0 1", "e2"},    // an enemy piece between
        {"6k1/8/8/8/8/2b5/3P1P2/4K3 w - - 0 1", "f2"},    // pinned on the diagonal
        {"6k1/8/8/8/8/2r5/3P4/4K3 w - - 0 1", "d2"},      // a rook pins no diagonal
        {"4k3/8/8/8/8/8/P7/q2BKN1r w - - 0 1", "a2"},     // pinned from both sides
        {"4k3/8/8/8/8/5n2/3PP3/4K3 w - - 0 1", ""},       // in check
        {"4k3/4q3/8/8/8/8/8/n3R1K1 b - - 0 1", "a1"},     // Black's queen pinned
    };
    for (const auto &c : cases) {
        ReadFen(pos, c.fen);
        EXPECT_EQ(FreeMovers(pos), SquareSet(c.free)) << c.fen;
        MarkFreeMovers(pos);
        EXPECT_EQ(pos->freeMovers[pos->undoCount], SquareSet(c.free)) << c.fen;
    }
}

} // namespace
