// Position record basics and FEN reading and writing, including malformed text.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <string>
#include <vector>

#include "board/fen.h"
#include "board/fencheck.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"

namespace
{

// Gives each test its own heap position and frees it afterwards, also when an ASSERT has ended the
// test early. The record tests and the FEN tests share this one fixture under two suite names, so
// a change to it touches both. Squares are numbered 8 * row + file with row 0 the eighth rank, so
// e8 is 4, e2 is 52 and h1 is 63.
struct PositionFixture : testing::Test {
    Position *pos = nullptr;
    void SetUp() override { pos = NewPosition(); }
    void TearDown() override { FreePosition(pos); }
    // The return value is built as a std::string before the local buffer goes out of scope, so
    // callers can compare it freely and call it again after changing the position.
    std::string Written()
    {
        char buffer[FEN_BUFFER_SIZE];
        return WriteFen(pos, buffer);
    }
};

using PositionRecord = PositionFixture;
using Fen = PositionFixture;

TEST_F(PositionRecord, ClearedPosition)
{
    ASSERT_NE(pos, nullptr);
    // Something has to stand on the board first, otherwise clearing a fresh record would prove
    // nothing.
    PutPiece(pos, 10, WQ);
    ClearPosition(pos);
    // Set 0 holds the empty squares, so on a cleared board all 64 bits are on while the other
    // fifteen sets are zero.
    EXPECT_EQ(pos->bb[0], ~0ULL);
    for (int i = 1; i < 16; i++)
        EXPECT_EQ(pos->bb[i], 0u);
    EXPECT_EQ(pos->side, WHITE);
    EXPECT_EQ(pos->opp, BLACK);
    EXPECT_EQ(pos->ep, NOSQUARE);
    EXPECT_EQ(pos->key, 0u);
    EXPECT_EQ(pos->undoCount, 0);
    EXPECT_EQ(pos->board[10], NOPIECE);
    EXPECT_TRUE(PositionOk(pos));
}

// RemovePiece and PutPiece must be exact inverses, with the key included.
TEST_F(PositionRecord, PutAndRemoveRestoreEverything)
{
    SetStartPosition(pos);
    Position before;
    CopyPosition(&before, pos);
    RemovePiece(pos, Sq("g1"));
    EXPECT_EQ(pos->board[Sq("g1")], NOPIECE);
    EXPECT_EQ(pos->bb[WN] & SQUARE_BIT[Sq("g1")], 0u);
    EXPECT_NE(pos->key, before.key);
    PutPiece(pos, Sq("g1"), WN);
    // Comparing the raw bytes covers every field of the record, also those no line here names.
    EXPECT_EQ(memcmp(pos, &before, sizeof(Position)), 0);
    EXPECT_EQ(pos->count[WN], 2);
}

TEST_F(PositionRecord, StartPositionFields)
{
    SetStartPosition(pos);
    EXPECT_EQ(pos->count[WP], 8);
    EXPECT_EQ(pos->count[BP], 8);
    EXPECT_EQ(pos->count[WK], 1);
    EXPECT_EQ(pos->material[WHITE], 4830);
    EXPECT_EQ(pos->material[BLACK], 4830);
    // The king entries are square numbers: e1 is 8 * 7 + 4 = 60 and e8 is 8 * 0 + 4 = 4.
    EXPECT_EQ(pos->king[WHITE], 60);
    EXPECT_EQ(pos->king[BLACK], 4);
    // Sets 14 and 15 are the two colour sets: sixteen squares each, at opposite ends of the word
    // and with no bit in common.
    EXPECT_EQ(pos->bb[14], 0x000000000000FFFFULL);
    EXPECT_EQ(pos->bb[15], 0xFFFF000000000000ULL);
    // The key is pinned as a number because incremental updates could stay consistent with each
    // other after a change to the random numbers behind them; only a fixed value shows such a
    // change.
    EXPECT_EQ(pos->key, 0x932427D80AA9E058ULL);
    EXPECT_EQ(pos->castling, 0x0F);
    EXPECT_EQ(pos->ep, NOSQUARE);
    EXPECT_EQ(pos->fifty, 0);
    EXPECT_EQ(pos->ply, 0);
    EXPECT_EQ(pos->side, WHITE);
    EXPECT_TRUE(PositionOk(pos));
}

// The copy is made after e2-e4 (52 to 36), so it must bring the undo history along and not just
// the board. Playing on the copy must then leave the source untouched to the byte.
TEST_F(PositionRecord, CopyIsIndependent)
{
    SetStartPosition(pos);
    ASSERT_EQ(MakeMove(pos, ComposeMove(52, 36, WP, 0, 0)), 1);
    Position *copy = NewPosition();
    CopyPosition(copy, pos);
    EXPECT_EQ(copy->undoCount, 1);
    EXPECT_EQ(copy->undo[0].move, pos->undo[0].move);
    Position saved;
    CopyPosition(&saved, pos);
    ASSERT_EQ(MakeMove(copy, ComposeMove(12, 28, BP, 0, 0)), 1);
    UnmakeMove(copy);
    // The second take-back undoes e2-e4, which was played before the copy was made, so it works
    // only from the copied undo record.
    UnmakeMove(copy);
    EXPECT_EQ(copy->undoCount, 0);
    EXPECT_EQ(memcmp(pos, &saved, sizeof(Position)), 0);
    FreePosition(copy);
}

// Each check fails only on its own field, so a broken invariant is caught.
TEST_F(PositionRecord, PositionOkCatchesEachBrokenInvariant)
{
    SetStartPosition(pos);
    ASSERT_TRUE(PositionOk(pos));
    pos->key ^= ZOBRIST_SIDE;
    EXPECT_TRUE(PositionOk(pos)); // side key relative to set-up
    pos->key ^= ZOBRIST_SIDE;

    // The lambdas capture nothing and so convert to plain function pointers, which lets the table
    // be a simple array. Square 36 is e4, empty in the start position, so flipping its bit or
    // placing a queen there contradicts the other fields.
    struct Breaker {
        const char *what;
        void (*breakIt)(Position *);
    } breakers[] = {
        {"key", [](Position *p) { p->key ^= 1; }},
        {"piece bitboard", [](Position *p) { p->bb[WN] ^= SQUARE_BIT[36]; }},
        {"colour set", [](Position *p) { p->bb[14] ^= SQUARE_BIT[36]; }},
        {"empty set", [](Position *p) { p->bb[0] ^= SQUARE_BIT[36]; }},
        {"unused set", [](Position *p) { p->bb[1] = 1; }},
        {"count", [](Position *p) { p->count[BQ]++; }},
        {"material", [](Position *p) { p->material[BLACK] += 1; }},
        {"board", [](Position *p) { p->board[36] = WQ; }},
        {"opp", [](Position *p) { p->opp = p->side; }},
        {"undo count", [](Position *p) { p->undoCount = UNDO_CAPACITY + 1; }},
    };
    for (const Breaker &b : breakers) {
        // A new copy for every entry keeps the breakages from adding up; otherwise the first one
        // would make all later checks pass for the wrong reason.
        Position broken;
        CopyPosition(&broken, pos);
        b.breakIt(&broken);
        EXPECT_FALSE(PositionOk(&broken)) << b.what;
    }
}

TEST_F(Fen, StartPositionRoundTrip)
{
    EXPECT_EQ(ReadFen(pos, START_FEN), 1);
    EXPECT_EQ(Written(), START_FEN);
    ASSERT_EQ(MakeMove(pos, ComposeMove(52, 36, WP, 0, 0)), 1);
    // The square e3 is written after the double step although no black pawn stands ready to
    // capture there. The move number stays 1 until Black has moved.
    EXPECT_EQ(Written(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
}

// Reading then writing: a table of texts and the FEN the engine makes of them.
TEST_F(Fen, ReadThenWrite)
{
    // The second text shows two defaults at once: a slash completes the short rank "4k", and the
    // fields missing after "w" become "- - 0 1".
    struct Case {
        const char *text, *written;
    } cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"4k/8/8/8/8/8/8/4K w", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"  4k3/8/8/8/8/8/8/4K3    b   -  -   7   12", "4k3/8/8/8/8/8/8/4K3 b - - 7 12"},
        // "8/" does not skip a rank; surplus characters after the 64th square are ignored.
        {"8/k7/8/8/8/8/8/7K/QQQQ w", "8/k7/8/8/8/8/8/7K w - - 0 1"},
        // Unknown characters, 0 and 9 included, are skipped without advancing; so is a
        // rank made of them alone, and the following "/" then stays on the same row.
        {"4k3/8/8/8/x0y9/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/4K3/8 w - - 0 1"},
        {"4k3/8/8/8/2x0y96/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // A half-move clock of -5 gives 0; move number 0 with White gives ply 0.
        {"4k3/8/8/8/8/8/8/4K3 w - - -5 0", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w xKQkq- - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        // Huge counters are clamped rather than overflowing.
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 99999999999",
         "4k3/8/8/8/8/8/8/4K3 w - - 1000000000 1000000000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReadFen(pos, c.text), 1) << c.text;
        EXPECT_EQ(Written(), c.written) << c.text;
        EXPECT_TRUE(PositionOk(pos)) << c.text;
    }
}

struct CastlingFieldCase {
    const char *fen, *written, *rooks; // rooks: the rights' squares, White's king side first
};

// Reads each FEN, compares the field written and the rights' rooks, and reads the
// written text back as the same rights and rooks.
void CheckCastlingFields(Position *pos, const std::vector<CastlingFieldCase> &cases)
{
    char buffer[FEN_BUFFER_SIZE];
    for (const auto &c : cases) {
        ASSERT_EQ(ReadFen(pos, c.fen), 1) << c.fen;
        const std::string written = WriteFen(pos, buffer);
        const std::string field = written.substr(written.find(' ') + 3);
        EXPECT_EQ(field.substr(0, field.find(' ')), c.written) << c.fen;
        Bitboard rooks = 0;
        for (int right = 0; right < 4; right++)
            if (pos->castling & (1 << right))
                rooks |= SquareBit(pos->castle.rookFrom[right]);
        EXPECT_EQ(rooks, SquareSet(c.rooks)) << c.fen;
        const int castling = pos->castling;
        const CastlingRecord castle = pos->castle;
        ASSERT_EQ(ReadFen(pos, written.c_str()), 1) << written;
        EXPECT_EQ(pos->castling, castling) << written;
        for (int right = 0; right < 4; right++) {
            if (castling & (1 << right)) {
                EXPECT_EQ(pos->castle.rookFrom[right], castle.rookFrom[right]) << written;
            }
        }
    }
}

// KQkq names the outermost rook on its side, a file letter the rook on that file;
// the writer uses the letter only for a rook that KQkq would not name, so that the
// text reads back as the same rooks. Rights without their rook are dropped, and
// so are KQkq of a king off the e-file outside Chess960.
TEST_F(Fen, CastlingFields)
{
    CheckCastlingFields(
        pos,
        {
            {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", "KQkq", "h1 a1 h8 a8"},
            {"r3k2r/8/8/8/8/8/8/R3K2R w AHah - 0 1", "KQkq", "h1 a1 h8 a8"},
            {"r3k2r/8/8/8/8/8/8/R3K2R w KAhq - 0 1", "KQkq", "h1 a1 h8 a8"},
            {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "B", "b1"},
            {"4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1", "Q", "a1"},
            {"4k3/8/8/8/8/8/8/RR2K3 w A - 0 1", "Q", "a1"},
            {"4k3/8/8/8/8/8/8/4K1RR w G - 0 1", "G", "g1"},
            {"4k3/8/8/8/8/8/8/4KR2 w F - 0 1", "K", "f1"},
            {"rr2k1rr/8/8/8/8/8/8/1R2KR2 b BFbg - 0 1", "KQgb", "f1 b1 g8 b8"},
            {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "KQkq", "g1 b1 g8 b8"},
            // No rook on the file, the king's own file; K and Q of a king off the e-file.
            {"4k3/8/8/8/8/8/8/R3K3 w BE - 0 1", "-", ""},
            {"4k3/8/8/8/8/8/8/RK5R w KQ - 0 1", "-", ""},
            // A file letter names its rook wherever the king stands on its row, and
            // is written for it, as KQkq would not read back.
            {"4k3/8/8/8/8/8/8/RK5R w HA - 0 1", "HA", "h1 a1"},
            {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "H", "h1"},
            {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "G", "g1"},
            {"1r4k1/8/8/8/8/8/8/4K3 b b - 0 1", "b", "b8"},
            {"rnbqkrnb/pppppppp/8/8/8/8/PPPPPPPP/RNBQKRNB w FAfa - 0 1", "KQkq", "f1 a1 f8 a8"},
        });
}

// Chess960 writes X-FEN: KQkq for the outermost rook wherever the king stands, the
// file for an inner rook, each reading back as the same rook.
TEST_F(Fen, Chess960CastlingFields)
{
    chess960 = true;
    CheckCastlingFields(pos, {
                                 {"4k3/8/8/8/8/8/8/RK5R w KQ - 0 1", "KQ", "h1 a1"},
                                 {"4k3/8/8/8/8/8/8/RK5R w HA - 0 1", "KQ", "h1 a1"},
                                 {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "K", "h1"},
                                 {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "K", "g1"},
                                 {"4k3/8/8/8/8/8/8/1K3R2 w F - 0 1", "K", "f1"},
                                 {"1r4k1/8/8/8/8/8/8/4K3 b b - 0 1", "q", "b8"},
                                 {"rr2k3/8/8/8/8/8/8/RR2K3 w Bb - 0 1", "Bb", "b1 b8"},
                                 {"r1k1Q3/8/8/8/8/8/8/4K3 b a - 0 1", "q", "a8"},
                                 {"2r1kr2/8/8/8/8/8/8/1R2K1R1 w GBfc - 0 1", "KQkq", "g1 b1 f8 c8"},
                                 {"1rkr4/8/8/8/8/8/8/1RK1R3 w EBdb - 0 1", "KQkq", "e1 b1 d8 b8"},
                                 {"brkr4/8/8/8/8/8/8/RRK1R3 w EBdb - 0 1", "KBkq", "e1 b1 d8 b8"},
                             });
    chess960 = false;
}

TEST_F(Fen, FieldValues)
{
    // The ply is 2 * (move number - 1), plus 1 with Black to move: move 10 for Black gives 2 * 9 +
    // 1 = 19, and move 3 for White gives 4. Move 0 for Black would give -1 and is held at 0.
    // Castling letters may come in any order, so "qkQK" sets the same four bits as "KQkq".
    struct Case {
        const char *text;
        int side, castling, ep, fifty, ply;
    } cases[] = {
        {START_FEN, WHITE, 0x0F, NOSQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", BLACK, 0, NOSQUARE, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 b - - 3 10", BLACK, 0, NOSQUARE, 3, 19},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", WHITE, 0, NOSQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", BLACK, 0, NOSQUARE, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - -5 3", WHITE, 0, NOSQUARE, 0, 4},
        {"4k3/8/8/8/8/8/8/4K3 w - - 12abc 3x", WHITE, 0, NOSQUARE, 12, 4},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", WHITE, 0x09, NOSQUARE, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", WHITE, 0, NOSQUARE, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", WHITE, 0x0F, NOSQUARE, 0, 0},
        // The side field "x" ends the reading: the later fields are not looked at.
        {"r3k2r/8/8/8/8/8/8/R3K2R x KQkq - 9 9", WHITE, 0, NOSQUARE, 0, 0},
        // En passant after 1. e4 (e3 = 44), and malformed squares.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 0x0F, 44, 0, 1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e9 0 1", BLACK, 0x0F, NOSQUARE, 0,
         1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq i3 0 1", BLACK, 0x0F, NOSQUARE, 0,
         1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e 0 1", BLACK, 0x0F, NOSQUARE, 0, 1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e33 0 1", BLACK, 0x0F, NOSQUARE, 0,
         1},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", BLACK, 0x0F, NOSQUARE, 0, 1},
        // Black's double step d7-d5 with a White pawn on e5: d6 = 19.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", WHITE, 0, 19, 0, 2},
    };
    for (const Case &c : cases) {
        // An ASSERT, because after a refused text the checks below would look at the values of the
        // previous case.
        ASSERT_EQ(ReadFen(pos, c.text), 1) << c.text;
        EXPECT_EQ(pos->side, c.side) << c.text;
        EXPECT_EQ(pos->opp, 1 - c.side) << c.text;
        EXPECT_EQ(pos->castling, c.castling) << c.text;
        EXPECT_EQ(pos->ep, c.ep) << c.text;
        EXPECT_EQ(pos->fifty, c.fifty) << c.text;
        EXPECT_EQ(pos->ply, c.ply) << c.text;
        EXPECT_EQ(pos->undoCount, 0) << c.text;
        EXPECT_TRUE(PositionOk(pos)) << c.text;
    }
}

TEST_F(Fen, KeyAndCountsIgnoreSideToMove)
{
    ReadFen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    // The same key as for the start position with White to move. Two positions read from text that
    // differ only in the side to move therefore share a key, and code comparing them has to look
    // at the side as well.
    EXPECT_EQ(pos->key, 0x932427D80AA9E058ULL);
    // Counts and material are computed even when the side field stops the reading.
    ReadFen(pos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ? KQkq - 0 1");
    EXPECT_EQ(pos->material[BLACK], 4830);
    EXPECT_EQ(pos->count[BN], 2);
    EXPECT_EQ(pos->castling, 0);
    // The castling rights are 0 here and 0x0F in the start position, yet the key is equal, so a
    // key made at set-up does not tell the rights apart either.
    EXPECT_EQ(pos->key, 0x932427D80AA9E058ULL);
}

TEST_F(Fen, WrittenMoveNumber)
{
    ReadFen(pos, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // The ply is set by hand while White stays to move, which shows that the number comes from the
    // ply alone: 1 / 2 + 1 = 1, and then 2 / 2 + 1 = 2.
    pos->ply = 1;
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    pos->ply = 2;
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 w - - 0 2");
    // The castled flags do not show; the rights do.
    pos->castling = CASTLED_WK | CASTLE_BQ;
    // The "q" appears although no rook is on the board: writing trusts the stored rights, and it
    // is reading that drops those the pieces do not support.
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 w q - 0 2");
    pos->castling = CASTLED_WK;
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 w - - 0 2");
}

// Refused text leaves the position exactly as it was.
TEST_F(Fen, RefusedTextChangesNothing)
{
    const char *refused[] = {"", "abcd", "    ", "     ", "          ", "\t\t\t\t\t", " \t \t "};
    ReadFen(pos, "4k3/8/8/8/8/8/8/4K3 b - - 3 10");
    ASSERT_EQ(MakeMove(pos, ComposeMove(4, 5, BK, 0, 0)), 1);
    Position before;
    CopyPosition(&before, pos);
    for (const char *text : refused) {
        EXPECT_EQ(ReadFen(pos, text), 0) << '"' << text << '"';
        EXPECT_EQ(memcmp(pos, &before, sizeof(Position)), 0) << '"' << text << '"';
    }
    EXPECT_EQ(ReadFen(pos, nullptr), 0);
}

// Text that cannot be a chess position is read into a position whose invariants
// hold and that make and unmake cannot corrupt.
TEST_F(Fen, MalformedPlacementAndFields)
{
    struct Case {
        const char *what, *text, *written;
    } cases[] = {
        {"no kings", "8/8/8/8/8/8/8/8 w KQkq - 0 1", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"two kings", "k6k/8/8/8/8/8/8/K6K w - - 0 1", "k6k/8/8/8/8/8/8/K6K w - - 0 1"},
        {"nine queens", "QQQQQQQQ/Q7/8/8/8/8/8/k6K w - - 0 1",
         "QQQQQQQQ/Q7/8/8/8/8/8/k6K w - - 0 1"},
        {"pawns on back ranks", "pP2k2P/8/8/8/8/8/8/Pp2K2p w - - 0 1",
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"ep with no pawn that double-stepped", "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"ep on the wrong rank for the side", "4k3/8/8/4p3/8/8/8/4K3 b - e6 0 1",
         "4k3/8/8/4p3/8/8/8/4K3 b - - 0 1"},
        {"ep over an occupied square", "4k3/4n3/8/4p3/8/8/8/4K3 w - e6 0 1",
         "4k3/4n3/8/4p3/8/8/8/4K3 w - - 0 1"},
        {"ep with a white pawn in front", "4k3/8/8/4P3/8/8/8/4K3 w - e6 0 1",
         "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"},
        {"castling rights without rooks", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"castling rights with the king away", "r2k3r/8/8/8/8/8/8/R4K1R w KQkq - 0 1",
         "r2k3r/8/8/8/8/8/8/R4K1R w - - 0 1"},
        {"castling rights, rook of the wrong colour", "R3k2r/8/8/8/8/8/8/r3K2R w KQkq - 0 1",
         "R3k2r/8/8/8/8/8/8/r3K2R w Kk - 0 1"},
        {"more than 64 squares", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/PPPP/8/8 w - - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"},
        {"pieces running past the last rank",
         "8/8/8/8/8/8/8/4K3kqrbnpPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP b - - 0 1",
         "8/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"digit running past the last square", "8/8/8/8/8/8/8/7k7K w - - 0 1",
         "8/8/8/8/8/8/8/7k w - - 0 1"},
        {"ranks run on without slashes", "k7pppppppp888887K w - - 0 1",
         "k7/pppppppp/8/8/8/8/8/7K w - - 0 1"},
        {"tabs between the fields", "4k3/8/8/8/8/8/8/4K3\tb \t-\t-\t3\t10",
         "4k3/8/8/8/8/8/8/4K3 b - - 3 10"},
        {"missing fields", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReadFen(pos, c.text), 1) << c.what;
        EXPECT_EQ(Written(), c.written) << c.what;
        EXPECT_TRUE(PositionOk(pos)) << c.what;
        EXPECT_LE(pos->king[WHITE], 63) << c.what;
        EXPECT_LE(pos->king[BLACK], 63) << c.what;
    }
}

TEST_F(Fen, KingEntries)
{
    ReadFen(pos, "8/8/8/8/8/8/8/8 w - - 0 1");
    // With no king the entry is 0, which is also the number of a8; only the piece count tells the
    // two apart.
    EXPECT_EQ(pos->king[WHITE], 0);
    EXPECT_EQ(pos->king[BLACK], 0);
    ReadFen(pos, "k6k/8/8/8/8/8/8/K6K w - - 0 1");
    EXPECT_EQ(pos->king[BLACK], Sq("h8")); // the last one read
    EXPECT_EQ(pos->king[WHITE], Sq("h1"));
    EXPECT_EQ(pos->count[WK], 2);
}

// Text longer than the private copy is cut, never overrun.
TEST_F(Fen, VeryLongText)
{
    std::string text = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    text += std::string(5000, ' ');
    text += "trailing";
    EXPECT_EQ(ReadFen(pos, text.c_str()), 1);
    EXPECT_EQ(Written(), START_FEN);

    std::string slashes(5000, '/');
    // A slash at the start of a row does not advance, so thousands of them still describe an empty
    // board and the text is accepted.
    EXPECT_EQ(ReadFen(pos, slashes.c_str()), 1);
    EXPECT_EQ(Written(), "8/8/8/8/8/8/8/8 w - - 0 1");

    // Fields beyond the cut are not read: the side field is lost past 4,095 characters.
    std::string placement = "4k3/8/8/8/8/8/8/4K3" + std::string(4100, 'x') + " b - - 5 9";
    EXPECT_EQ(ReadFen(pos, placement.c_str()), 1);
    // The placement takes 19 characters and the filler 4,100, so " b - - 5 9" begins after 4,119
    // and is cut off. The filler itself is skipped as unknown characters, and the side and
    // counters keep their defaults.
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(PositionOk(pos));
}

// What the commands refuse before reading: the form of the fields, one king each, and no king
// the side to move could take. Front ends leave counters and the en-passant field out.
TEST_F(Fen, RefusalOfTextsThatAreNoPosition)
{
    const char *KINGS = "4k3/8/8/8/8/8/8/4K3";
    struct Case {
        std::string text;
        const char *refusal; // nullptr: accepted
    } cases[] = {
        {START_FEN, nullptr},
        {std::string(KINGS) + " b -", nullptr},
        {std::string(KINGS) + " w", nullptr},
        {std::string(KINGS) + " w - 5 20", nullptr},
        {std::string(KINGS) + "   w  -  e3  0  1   trailing words", nullptr},
        {std::string(KINGS) + " w - - -5 +7", nullptr},
        {"7k/8/8/8/8/8/QQQQQQQQ/Q3K3 b - - 0 1", nullptr}, // in check, nine queens
        {"", "no position"},
        {"     ", "no position"},
        {"garbage", "a character that is no piece in the placement"},
        {KINGS, "no side to move"},
        {std::string(KINGS) + " x", "the side to move is not w or b"},
        {std::string(KINGS) + " W", "the side to move is not w or b"},
        {std::string(KINGS) + " w KQkx",
         "a castling field that is not - or of KQkq and rook files"},
        {std::string(KINGS) + " w - e9", "an en-passant field that is not - or a square"},
        {std::string(KINGS) + " w - - 0 x", "a move counter that is no number"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "a rank that is not eight squares"},
        {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "a rank that is not eight squares"},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", "not eight ranks"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "not eight ranks"},
        {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "a rank that is not eight squares"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn on the first or last rank"},
        {"4k3/8/8/8/8/8/8/4K2p w - - 0 1", "a pawn on the first or last rank"},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "not one white king"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "not one white king"},
        {"r3k2r/8/8/8/8/8/8/K5k1 w kq - 0 1", "not one black king"},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
        {"4k3/4R3/8/8/8/8/8/4K3 b - - 0 1", nullptr},
        {"8/8/8/3kK3/8/8/8/8 b - - 0 1", "the side not to move is in check"},
        {"4k3/8/8/3pP3/8/8/8/4K3 b - - 0 1", nullptr}, // pawns attack forward only
        {"8/8/8/8/8/8/3p4/4K2k b - - 0 1", "the side not to move is in check"},
    };
    for (const Case &c : cases) {
        const char *refusal = FenRefusal(c.text.c_str());
        EXPECT_STREQ(refusal, c.refusal) << c.text;
    }
}

// A refused text leaves the position and its history alone; an accepted one is read as ReadFen
// reads it.
TEST_F(Fen, CheckedReadingKeepsTheOldPositionOnRefusal)
{
    SetStartPosition(pos);
    MakeMove(pos, ComposeMove(Sq("e2"), Sq("e4"), WP, NOPIECE, NOPIECE));
    const std::string before = Written();
    const char *reason = nullptr;
    EXPECT_EQ(ReadCheckedFen(pos, "k6k/8/8/8/8/8/8/K7 w - - 0 1", &reason), 0);
    EXPECT_STREQ(reason, "not one black king");
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(pos->undoCount, 1);

    EXPECT_EQ(ReadCheckedFen(pos, "4k3/8/8/8/8/8/8/4K3 b - 5 20", &reason), 1);
    EXPECT_EQ(reason, nullptr);
    EXPECT_EQ(Written(), "4k3/8/8/8/8/8/8/4K3 b - - 5 20");
    EXPECT_EQ(pos->undoCount, 0);
}

} // namespace
