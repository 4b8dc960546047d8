// The castling record: the squares of each right, the rights each square's moves
// leave, and the record's passage through FEN reading and the colour mirror.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include "board/castling.h"
#include "board/fen.h"
#include "board/position.h"

namespace
{

struct RightSquares {
    const char *kingFrom, *kingTo, *rookFrom, *rookTo, *empty, *path, *kingSteps;
};

void ExpectRight(const CastlingRecord &record, int right, const RightSquares &expected)
{
    const int c = right / 2;
    EXPECT_EQ(record.kingFrom[c], Sq(expected.kingFrom)) << right;
    EXPECT_EQ(record.kingTo[right], Sq(expected.kingTo)) << right;
    EXPECT_EQ(record.rookFrom[right], Sq(expected.rookFrom)) << right;
    EXPECT_EQ(record.rookTo[right], Sq(expected.rookTo)) << right;
    EXPECT_EQ(record.empty[right], SquareSet(expected.empty)) << right;
    EXPECT_EQ(record.path[right], SquareSet(expected.path)) << right;
    EXPECT_EQ(record.kingSteps[right], SquareSet(expected.kingSteps)) << right;
}

// The standard squares, by right: White king side and queen side, then Black's.
const RightSquares STANDARD[4] = {
    {"e1", "g1", "h1", "f1", "f1 g1", "e1 f1 g1", "f1"},
    {"e1", "c1", "a1", "d1", "b1 c1 d1", "e1 d1 c1", "d1"},
    {"e8", "g8", "h8", "f8", "f8 g8", "e8 f8 g8", "f8"},
    {"e8", "c8", "a8", "d8", "b8 c8 d8", "e8 d8 c8", "d8"},
};

void ExpectStandard(const Position *position, const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_TRUE(position->castle.standard);
    for (int right = 0; right < 4; right++)
        ExpectRight(position->castle, right, STANDARD[right]);
    // A king move clears both rights of its colour, a rook's move or its capture
    // the one right of its square; the castled flags always survive.
    const struct {
        const char *square;
        uint8_t entry;
    } entries[] = {{"a8", 0xF7}, {"e8", 0xF3}, {"h8", 0xFB},
                   {"a1", 0xFD}, {"e1", 0xFC}, {"h1", 0xFE}};
    Bitboard special = 0;
    for (const auto &e : entries) {
        EXPECT_EQ(position->castle.rightsMask[Sq(e.square)], e.entry) << e.square;
        special |= SquareSet(e.square);
    }
    for (int s = 0; s < 64; s++) {
        if (!(special & SquareBit(s))) {
            EXPECT_EQ(position->castle.rightsMask[s], 0xFF) << s;
        }
    }
    EXPECT_EQ(position->castle.rightsSquares, special);
}

using CastlingRecordTest = PositionTest;

// Every standard position castles from the same squares, whatever rights are left;
// reading a FEN replaces a record that was set otherwise.
TEST_F(CastlingRecordTest, StandardPositionsHaveTheStandardRecord)
{
    const struct {
        const char *fen;
        int rights;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x0F},
        {KIWIPETE, 0x0F},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", CASTLE_WK | CASTLE_BQ},
        // Rights without their rook or king are dropped; the squares stay.
        {"r3k3/8/8/8/8/8/8/R4K1R w KQkq - 0 1", CASTLE_BQ},
        {"8/8/8/8/8/8/8/k1K5 w - - 0 1", 0},
    };
    for (const auto &c : cases) {
        const int kings[2] = {Sq("f1"), Sq("b8")};
        const int rooks[4] = {Sq("g1"), Sq("a1"), Sq("h8"), Sq("a8")};
        SetCastling(&pos->castle, kings, rooks);
        ASSERT_EQ(ReadFen(pos, c.fen), 1) << c.fen;
        EXPECT_EQ(pos->castling, c.rights) << c.fen;
        ExpectStandard(pos, c.fen);
    }
    SetStartPosition(pos);
    ExpectStandard(pos, "start position");
    ClearPosition(pos);
    ExpectStandard(pos, "cleared position");
}

// Kings and rooks off the standard squares: the king lands on the g- or c-file
// and the rook beside it, wherever they start; a piece that stays or lands on
// the other's square needs no empty square for it.
TEST_F(CastlingRecordTest, RecordOfOtherSquares)
{
    const struct {
        const char *king, *rook;
        int right;
        RightSquares expected;
    } cases[] = {
        // The king crosses five squares and the rook stays.
        {"b1", "f1", 0, {"b1", "g1", "f1", "f1", "c1 d1 e1 g1", "b1 c1 d1 e1 f1 g1", "c1"}},
        // King and rook trade squares.
        {"f1", "g1", 0, {"f1", "g1", "g1", "f1", "", "f1 g1", "g1"}},
        // The rook crosses the king's target, the king takes one step.
        {"d1", "b1", 1, {"d1", "c1", "b1", "d1", "c1", "d1 c1", "c1"}},
        // The king stays; only the rook moves.
        {"c8", "a8", 3, {"c8", "c8", "a8", "d8", "b8 d8", "c8", ""}},
        {"g8", "h8", 2, {"g8", "g8", "h8", "f8", "f8", "g8", ""}},
    };
    for (const auto &c : cases) {
        int kings[2] = {Sq("e1"), Sq("e8")};
        int rooks[4] = {Sq("h1"), Sq("a1"), Sq("h8"), Sq("a8")};
        kings[c.right / 2] = Sq(c.king);
        rooks[c.right] = Sq(c.rook);
        CastlingRecord record;
        SetCastling(&record, kings, rooks);
        SCOPED_TRACE(c.king);
        ExpectRight(record, c.right, c.expected);
        EXPECT_FALSE(record.standard);
        const int bit = 1 << c.right;
        EXPECT_EQ(record.rightsMask[Sq(c.king)] & bit, 0);
        EXPECT_EQ(record.rightsMask[Sq(c.rook)] & bit, 0);
        EXPECT_TRUE(record.rightsSquares & SquareSet(c.king));
        EXPECT_TRUE(record.rightsSquares & SquareSet(c.rook));
    }
}

// The mirror turns the record with the board: each colour gets the other's
// squares, flipped top to bottom, and the rights follow them.
TEST_F(CastlingRecordTest, MirrorTurnsTheRecord)
{
    ASSERT_EQ(ReadFen(pos, "1r2k2r/8/8/8/8/8/8/R4KR1 w - - 0 1"), 1);
    const int kings[2] = {Sq("f1"), Sq("e8")};
    const int rooks[4] = {Sq("g1"), Sq("a1"), Sq("h8"), Sq("b8")};
    SetCastling(&pos->castle, kings, rooks);
    pos->castling = CASTLE_WK | CASTLE_BQ;
    MirrorPosition(pos);
    EXPECT_EQ(pos->castling, CASTLE_BK | CASTLE_WQ);
    ExpectRight(pos->castle, 0, STANDARD[0]);
    ExpectRight(pos->castle, 1, {"e1", "c1", "b1", "d1", "c1 d1", "e1 d1 c1", "d1"});
    ExpectRight(pos->castle, 2, {"f8", "g8", "g8", "f8", "", "f8 g8", "g8"});
    ExpectRight(pos->castle, 3, {"f8", "c8", "a8", "d8", "b8 c8 d8 e8", "f8 e8 d8 c8", "e8"});
    EXPECT_EQ(pos->castle.rightsMask[Sq("f8")], 0xF3);
    EXPECT_EQ(pos->castle.rightsMask[Sq("b1")], 0xFD);
}

} // namespace
