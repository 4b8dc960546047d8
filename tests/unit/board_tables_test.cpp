// Encodings, bit primitives, geometry tables and Zobrist keys.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <vector>

#include "board/tables.h"
#include "board/types.h"
#include "board/zobrist.h"

namespace
{

// Square from its name, e.g. Sq("e4") = 36.
// The set of the named squares, blank-separated.
TEST(Encoding, MoveWords)
{
    // From takes bits 18 to 23, to bits 12 to 17, then piece, captured and promotion take four
    // bits each. For e2-e4 that is 52 << 18 = 0xD00000, 36 << 12 = 0x24000 and WP (2) << 8 =
    // 0x200, together 0xD24200. The en passant row names BP as captured although the target square
    // is empty, and castling is just the king's two-file move.
    struct Case {
        int from, to, piece, captured, promotion;
        Move word;
    } cases[] = {
        {52, 36, WP, NOPIECE, NOPIECE, 0xD24200}, // e2-e4
        {12, 4, WP, NOPIECE, WQ, 0x30420A},       // e7-e8=Q
        {11, 4, WP, BR, WQ, 0x2C429A},            // d7xe8=Q
        {28, 19, WP, BP, NOPIECE, 0x713230},      // e5xd6 en passant
        {60, 62, WK, NOPIECE, NOPIECE, 0xF3EC00}, // white O-O
        {60, 58, WK, NOPIECE, NOPIECE, 0xF3AC00}, // white O-O-O
        {4, 6, BK, NOPIECE, NOPIECE, 0x106D00},   // black O-O
        {4, 2, BK, NOPIECE, NOPIECE, 0x102D00},   // black O-O-O
    };
    for (const Case &c : cases) {
        Move m = ComposeMove(c.from, c.to, c.piece, c.captured, c.promotion);
        EXPECT_EQ(m, c.word) << std::hex << c.word;
        EXPECT_EQ(MoveFrom(m), c.from);
        EXPECT_EQ(MoveTo(m), c.to);
        EXPECT_EQ(MovePiece(m), c.piece);
        EXPECT_EQ(MoveCaptured(m), c.captured);
        EXPECT_EQ(MovePromotion(m), c.promotion);
        // The five fields fill 24 bits, so anything above them means one field has spilled out of
        // its place.
        EXPECT_EQ(m >> 24, 0u);
    }
}

TEST(Encoding, SquaresColoursAndNames)
{
    EXPECT_EQ(FileOf(63), 7);
    EXPECT_EQ(RowOf(63), 7);
    EXPECT_EQ(FileOf(0), 0);
    EXPECT_EQ(RowOf(0), 0);
    EXPECT_STREQ(SquareName(60), "e1");
    EXPECT_STREQ(SquareName(0), "a8");
    EXPECT_STREQ(SquareName(63), "h1");
    // 64 is one past the board and must still give a printable name rather than an index past the
    // table.
    EXPECT_STREQ(SquareName(64), "NF");
    for (int s = 0; s < 64; s++) {
        EXPECT_EQ(FLIP[FLIP[s]], s);
        // XOR with 56 turns the row over and keeps the file: e1 is 60, and 60 ^ 56 = 4 is e8.
        EXPECT_EQ(FLIP[s], s ^ 56);
        EXPECT_EQ(Sq(SquareName(s)), s);
    }
    // The lowest bit of a piece code is its colour, even for White and odd for Black, so the order
    // of the piece codes cannot be changed freely.
    for (int p = WP; p <= BK; p++)
        EXPECT_EQ(ColourOf(p), p & 1);
    EXPECT_EQ(PIECE_VALUE[WQ], 1200);
    EXPECT_EQ(PIECE_VALUE[BB], 415);
    EXPECT_EQ(PIECE_VALUE[WK], 0);
    EXPECT_EQ(PIECE_LETTER[BN], 'n');
}

// Portable forms of the scan and the count, the reference for the hardware forms.
// 63 minus the bit index of the folding scan, so the lookup yields squares directly.
const uint8_t BITSCAN_TABLE[64] = {
    0,  33, 60, 31, 4,  49, 52, 30, 3,  39, 13, 54, 8,  44, 42, 29, //
    2,  34, 61, 10, 12, 40, 22, 45, 7,  35, 62, 20, 17, 36, 63, 28, //
    1,  32, 5,  59, 58, 14, 9,  57, 48, 11, 51, 23, 56, 21, 18, 47, //
    38, 6,  15, 50, 53, 24, 55, 19, 43, 16, 25, 41, 46, 26, 27, 37};

// Removes the lowest set bit and returns its square by the folding multiply.
int PopLowestBitFolded(Bitboard &set)
{
    // Needed for correctness: an empty set would also give below = all ones and folded = 0, the
    // same index as a set holding only a8, and would return square 0.
    if (set == 0)
        return NOSQUARE;
    // All bits up to and including the lowest set one, so the higher members no longer matter.
    Bitboard below = set ^ (set - 1);
    // Folding the halves keeps the 64 cases distinct: a low-half bit leaves a run of ones from the
    // bottom, a high-half bit the complement of such a run.
    uint32_t folded = (uint32_t)below ^ (uint32_t)(below >> 32);
    // The top six bits of the 32-bit product pick the entry. For set = 1, folded is 1, the product
    // is 0x78291ACF, its top six bits are 30, and entry 30 is 63, which is h1. The cast keeps the
    // product to 32 bits.
    int square = BITSCAN_TABLE[(uint32_t)(folded * 0x78291ACFu) >> 26];
    set &= set - 1;
    return square;
}

// Counts the members of a set without branches beyond the empty test.
int PopCountParallel(Bitboard set)
{
    if (set == 0)
        return 0;
    // Each bit pair now holds its own count: 11 becomes 3 - 1 = 2 and 10 becomes 2 - 1 = 1.
    set = set - ((set >> 1) & 0x5555555555555555ULL);
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    // The four-bit counts are at most 4, so adding the two halves gives at most 8 and no carry
    // into the next field.
    uint32_t sum = (uint32_t)set + (uint32_t)(set >> 32);
    // Here the mask must come before the addition, because 8 + 8 = 16 no longer fits four bits.
    sum = (sum & 0x0F0F0F0F) + ((sum >> 4) & 0x0F0F0F0F);
    // Two shifts gather the four byte counts in the lowest byte. A full set has 16 in each, and
    // the total of 64 still fits; the final mask drops the partial sums above it.
    sum += sum >> 8;
    sum += sum >> 16;
    return (int)(sum & 0xFF);
}

// Both scans and both counts on the same sets; the portable forms are the reference.
TEST(BitPrimitives, HardwareAndPortableFormsAgree)
{
    const Bitboard sets[] = {0,
                             1,
                             0x8000000000000000ULL,
                             0x8000000000000001ULL,
                             ~0ULL,
                             0x00000000FFFFFFFFULL,
                             0xFFFFFFFF00000000ULL,
                             0x0123456789ABCDEFULL,
                             0xAAAAAAAAAAAAAAAAULL,
                             0x0000000100000000ULL};
    for (Bitboard set : sets) {
        EXPECT_EQ(PopCount(set), PopCountParallel(set)) << std::hex << set;
        Bitboard a = set, b = set;
        // Two rounds more than a full set has members, so even ~0 is drained and both forms must
        // then agree on the answer for an empty set.
        for (int i = 0; i < 66; i++)
            ASSERT_EQ(PopLowestBit(a), PopLowestBitFolded(b)) << std::hex << set;
        EXPECT_EQ(a, 0u);
        EXPECT_EQ(b, 0u);
    }
    // Every single bit.
    for (int s = 0; s < 64; s++) {
        // Square 0 is the top bit and square 63 the lowest, so square s sits at bit 63 - s.
        Bitboard a = 0x8000000000000000ULL >> s, b = a;
        EXPECT_EQ(PopLowestBitFolded(b), s);
        EXPECT_EQ(PopLowestBit(a), s);
        EXPECT_EQ(PopCountParallel(SQUARE_BIT[s]), 1);
    }
}

TEST(BitPrimitives, EdgeCases)
{
    Bitboard set = 0;
    EXPECT_EQ(PopLowestBitFolded(set), NOSQUARE);
    EXPECT_EQ(set, 0u);
    set = 0x8000000000000000ULL;
    EXPECT_EQ(PopLowestBitFolded(set), 0);
    EXPECT_EQ(set, 0u);
    set = 1;
    EXPECT_EQ(PopLowestBitFolded(set), 63);
    set = ~0ULL;
    // The lowest bit is the highest square, so a full set comes out from h1 back to a8.
    for (int expected = 63; expected >= 0; expected--)
        ASSERT_EQ(PopLowestBitFolded(set), expected);
    EXPECT_EQ(set, 0u);
    EXPECT_EQ(PopCountParallel(0), 0);
    EXPECT_EQ(PopCountParallel(~0ULL), 64);
    EXPECT_EQ(PopCountParallel(0x8000000000000001ULL), 2);
}

TEST(Tables, LeaperAttacks)
{
    EXPECT_EQ(KNIGHT_ATTACKS[Sq("a8")], 0x0020400000000000ULL);
    EXPECT_EQ(KNIGHT_ATTACKS[Sq("e4")], SquareSet("d6 f6 c5 g5 c3 g3 d2 f2"));
    EXPECT_EQ(KING_ATTACKS[Sq("h1")], SquareSet("g2 h2 g1"));
    EXPECT_EQ(PopCount(KING_ATTACKS[Sq("e4")]), 8);
    EXPECT_EQ(PAWN_ATTACKS[WHITE][Sq("e4")], SquareSet("d5 f5"));
    EXPECT_EQ(PAWN_ATTACKS[BLACK][Sq("e4")], SquareSet("d3 f3"));
    // Pawns on the a and h files have a single target; a plain shift without a file mask would put
    // the other on the far side of the board.
    EXPECT_EQ(PAWN_ATTACKS[WHITE][Sq("a4")], SquareSet("b5"));
    EXPECT_EQ(PAWN_ATTACKS[BLACK][Sq("h5")], SquareSet("g4"));
    // A pawn on its last rank has nothing ahead of it, so its set is empty rather than off the
    // board.
    EXPECT_EQ(PAWN_ATTACKS[WHITE][Sq("c8")], 0u);
    EXPECT_EQ(PAWN_ATTACKS[BLACK][Sq("c1")], 0u);
}

TEST(Tables, RaysAndBetween)
{
    EXPECT_EQ(ROOK_RAYS[Sq("a8")], 0x7F80808080808080ULL);
    EXPECT_EQ(BISHOP_RAYS[Sq("a8")], 0x0040201008040201ULL);
    EXPECT_EQ(QUEEN_RAYS[Sq("d4")], ROOK_RAYS[Sq("d4")] | BISHOP_RAYS[Sq("d4")]);
    EXPECT_EQ(PopCount(BISHOP_RAYS[Sq("d4")]), 13);
    EXPECT_EQ(PopCount(ROOK_RAYS[Sq("d4")]), 14);
    EXPECT_EQ(BETWEEN[Sq("a1")][Sq("h8")], SquareSet("b2 c3 d4 e5 f6 g7"));
    EXPECT_EQ(BETWEEN[Sq("e1")][Sq("e4")], SquareSet("e2 e3"));
    EXPECT_EQ(BETWEEN[Sq("a4")][Sq("h4")], SquareSet("b4 c4 d4 e4 f4 g4"));
    EXPECT_EQ(BETWEEN[Sq("e1")][Sq("e2")], 0u);
    // These squares share no rank, file or diagonal, so nothing lies between them.
    EXPECT_EQ(BETWEEN[Sq("a1")][Sq("b3")], 0u);
    EXPECT_EQ(BETWEEN[Sq("e4")][Sq("e4")], 0u);
    EXPECT_EQ(BETWEEN[Sq("h1")][Sq("a2")], 0u); // no wrap round the edge
    for (int s = 0; s < 64; s++)
        for (int t = 0; t < 64; t++) {
            ASSERT_EQ(BETWEEN[s][t], BETWEEN[t][s]);
            Bitboard between = BETWEEN[s][t];
            // Squares between lie on the line, and only on a line.
            if (between != 0) {
                ASSERT_TRUE(QUEEN_RAYS[s] & SQUARE_BIT[t]);
            }
            // Holds for unaligned pairs too, since their set is empty.
            ASSERT_EQ(between & ~QUEEN_RAYS[s], 0u);
            // On a shared line the squares between are one fewer than the king steps: a1 to h8 is
            // distance 7 and has 6 between.
            ASSERT_EQ(PopCount(between),
                      (QUEEN_RAYS[s] & SQUARE_BIT[t]) && s != t ? DISTANCE[s][t] - 1 : 0);
        }
}

TEST(Tables, SpansDistanceAndPawnSquare)
{
    // The span starts one square ahead of the pawn, so e4 itself is not in it: e5 to e8 to the
    // north, e3 to e1 to the south.
    EXPECT_EQ(SPAN_NORTH[Sq("e4")], 0x0808080800000000ULL);
    EXPECT_EQ(SPAN_SOUTH[Sq("e4")], 0x0000000000080808ULL);
    EXPECT_EQ(SPAN_NORTH[Sq("c8")], 0u);
    EXPECT_EQ(SPAN_SOUTH[Sq("c1")], 0u);
    EXPECT_EQ(DISTANCE[Sq("a1")][Sq("h8")], 7);
    EXPECT_EQ(DISTANCE[Sq("e4")][Sq("e4")], 0);
    EXPECT_EQ(DISTANCE[Sq("a1")][Sq("b3")], 2);
    // The square reaches as many files to each side as the pawn has ranks to go, clipped at the
    // edge, and includes the pawn's own rank. From e7 that is one step, hence files d to f.
    EXPECT_EQ(PAWN_SQUARE[WHITE][Sq("e7")], SquareSet("d8 e8 f8 d7 e7 f7"));
    EXPECT_EQ(PAWN_SQUARE[WHITE][Sq("b8")], SquareSet("b8"));
    EXPECT_EQ(PAWN_SQUARE[BLACK][Sq("g1")], SquareSet("g1"));
    // Six ranks to go from a2 give files a to g and ranks 2 to 8, 7 * 7 = 49; the double first
    // step is not counted.
    EXPECT_EQ(PopCount(PAWN_SQUARE[WHITE][Sq("a2")]), 49);
    // Black pawn on d4: files a to g, ranks 4 down to 1.
    Bitboard expected = 0;
    for (int s = 0; s < 64; s++)
        if (RowOf(s) >= RowOf(Sq("d4")) && FileOf(s) <= 6)
            expected |= SQUARE_BIT[s];
    EXPECT_EQ(PAWN_SQUARE[BLACK][Sq("d4")], expected);
    EXPECT_EQ(SQUARE_BIT[0], 0x8000000000000000ULL);
    EXPECT_EQ(SQUARE_BIT[63], 1u);
    EXPECT_EQ(SQUARE_CLEAR[5], ~SQUARE_BIT[5]);
}

// The squares a slider reaches, walked square by square.
Bitboard WalkSlider(int square, Bitboard occupied, int firstDirection)
{
    Bitboard set = 0;
    // Even directions are straight and odd ones diagonal, so starting at 0 walks a rook and at 1 a
    // bishop. Stopping below 8 keeps out the knight jumps.
    for (int d = firstDirection; d < 8; d += 2)
        for (int t = NEXT_SQUARE[d][square]; t != NOSQUARE; t = NEXT_SQUARE[d][t]) {
            // Added before the blocker test, so the first occupied square belongs to the set
            // whatever stands there.
            set |= SQUARE_BIT[t];
            if (occupied & SQUARE_BIT[t])
                break;
        }
    return set;
}

// The multiply-and-shift lookups give the walked sets on every square, for the
// empty and the full board, single blockers and many random boards.
TEST(Tables, SliderLookupsAgreeWithTheWalk)
{
    EXPECT_EQ(RookAttacks(Sq("a8"), 0), ROOK_RAYS[Sq("a8")]);
    EXPECT_EQ(BishopAttacks(Sq("d4"), ~0ULL), SquareSet("c5 e5 c3 e3"));
    // The rook's own square is in the occupancy and must make no difference.
    EXPECT_EQ(RookAttacks(Sq("e1"), SquareSet("e4 b1 e1")),
              SquareSet("e2 e3 e4 d1 c1 b1 f1 g1 h1"));
    // A fixed seed repeats the same boards on each run, so a failure can be reproduced. It must
    // not be 0, since these shifts and XORs would then yield 0 for ever.
    uint64_t state = 0x2545F4914F6CDD1DULL;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int s = 0; s < 64; s++) {
        std::vector<Bitboard> boards = {0, ~0ULL};
        for (int t = 0; t < 64; t++)
            boards.push_back(SQUARE_BIT[t]);
        for (int i = 0; i < 300; i++) {
            Bitboard a = next(), b = next();
            boards.push_back(a & b);          // about a quarter of the squares
            boards.push_back(a & b & next()); // sparser
            boards.push_back(a | b);          // crowded
        }
        for (Bitboard occupied : boards) {
            ASSERT_EQ(BishopAttacks(s, occupied), WalkSlider(s, occupied, 1)) << s;
            ASSERT_EQ(RookAttacks(s, occupied), WalkSlider(s, occupied, 0)) << s;
        }
    }
}

// Every entry follows the file/row rule, and the table matches its step column.
TEST(Tables, NextSquare)
{
    // Entries 0 to 7 are single steps, turning from east through north; 8 to 15 are knight jumps.
    // A negative row step goes north, because row 0 is rank 8.
    const int df[16] = {1, 1, 0, -1, -1, -1, 0, 1, 2, 1, -1, -2, -2, -1, 1, 2};
    const int dr[16] = {0, -1, -1, -1, 0, 1, 1, 1, -1, -2, -2, -1, 1, 2, 2, 1};
    for (int d = 0; d < 16; d++)
        for (int s = 0; s < 64; s++) {
            int f = FileOf(s) + df[d], r = RowOf(s) + dr[d];
            // File and row are checked apart because the number alone would wrap: one step east of
            // h4 (39) would give 40, which is a3.
            int expected = (f >= 0 && f < 8 && r >= 0 && r < 8) ? 8 * r + f : NOSQUARE;
            ASSERT_EQ(NEXT_SQUARE[d][s], expected) << "direction " << d << " square " << s;
        }
    EXPECT_EQ(NEXT_SQUARE[0][Sq("h4")], NOSQUARE);
    EXPECT_EQ(NEXT_SQUARE[2][Sq("d8")], NOSQUARE);
    EXPECT_EQ(NEXT_SQUARE[8][Sq("g4")], NOSQUARE); // two files east off the board
    EXPECT_EQ(NEXT_SQUARE[9][Sq("d7")], NOSQUARE); // two rows north off the board
    EXPECT_EQ(NEXT_SQUARE[15][Sq("f4")], Sq("h3"));
}

TEST(Zobrist, GeneratorAndKeys)
{
    // The generator's state is global, so it is put back below and the test leaves the sequence
    // where it found it.
    uint32_t saved = randomState;
    SeedRandom(42);
    EXPECT_EQ(RandomStep(), 1083814273u);
    // Seeded again because the step above has already advanced the state.
    SeedRandom(42);
    EXPECT_EQ(Random64(), 0xCF248BA230D54445ULL);
    randomState = saved;

    // This is the low half of the 64-bit value that seed 42 gave above, with the upper half
    // cleared.
    EXPECT_EQ(ZOBRIST[0][0], 0x0000000030D54445ULL);
    EXPECT_EQ(ZOBRIST[0][2], 0x743CF005FC3A3E47ULL);
    EXPECT_EQ(ZOBRIST[0][3], 0x3929109349DF3CCEULL);
    EXPECT_EQ(ZOBRIST[63][13], 0x00000000B78A83AAULL);
    EXPECT_EQ(ZOBRIST_SIDE, 0x000000009B9E09C5ULL);
    for (int s = 0; s < 64; s++)
        for (int p = 0; p < 14; p++)
            if (p != WP && p != BP) {
                // Among the piece keys only the pawns' reach the upper 32 bits, so moving other
                // pieces leaves that half unchanged. The pawn hash takes its slot and lock from
                // it.
                ASSERT_EQ(ZOBRIST[s][p] >> 32, 0u);
            }
}

} // namespace
