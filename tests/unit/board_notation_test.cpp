// Coordinate move parsing and writing, and standard algebraic notation.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "movegen/generate.h"
#include "movegen/san.h"
#include "tests/unit/test_support.h"

namespace
{

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Scratch {
    Position *position;
    explicit Scratch(const char *fen) : position(NewPosition())
    {
        EXPECT_EQ(ReadFen(position, fen), 1) << fen;
    }
    ~Scratch() { FreePosition(position); }
};

struct ParseCase {
    const char *fen;
    const char *text;
    Move expected;
};

const ParseCase PARSE_CASES[] = {
    {START, "e2e4", 0xD24200},
    {START, "g1f3", ComposeMove(62, 45, WN, NOPIECE, NOPIECE)},
    {START, "e3e4", 0},   // empty from square
    {START, "e2e", 0},    // too short
    {START, "e2e4e5", 0}, // too long
    {START, "i2e4", 0},
    {START, "e0e4", 0},
    {START, "e2e9", 0},
    {START, "E2E4", 0},
    {START, "", 0},
    // A promotion letter is accepted on any move; the list comparison rejects it.
    {START, "e2e4q", ComposeMove(52, 36, WP, NOPIECE, WQ)},
    {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", 0x30420A},
    {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", ComposeMove(12, 4, WP, BK, WQ)},
    {"3rk3/2P5/8/8/8/8/8/K7 w - - 0 1", "c7d8n", ComposeMove(10, 3, WP, BR, WN)},
    {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1", "e2e1q", ComposeMove(52, 60, BP, NOPIECE, BQ)},
    {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1", "e2e1r", ComposeMove(52, 60, BP, NOPIECE, BR)},
    // The letter in upper case, as some front ends send it.
    {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8Q", ComposeMove(12, 4, WP, BK, WQ)},
    {"3rk3/2P5/8/8/8/8/8/K7 w - - 0 1", "c7d8N", ComposeMove(10, 3, WP, BR, WN)},
    {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1", "e2e1R", ComposeMove(52, 60, BP, NOPIECE, BR)},
    {"4k3/8/8/8/8/8/4p3/K7 b - - 0 1", "e2e1B", ComposeMove(52, 60, BP, NOPIECE, BB)},
    {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8K", 0},
    {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8Z", 0},
    {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8k", 0},
    {"4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", "e5f6", ComposeMove(28, 21, WP, BP, NOPIECE)},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0x713230},
    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", ComposeMove(36, 43, BP, WP, NOPIECE)},
    // A pawn pushed onto a (bogus) en-passant square captures nothing.
    {"4k3/8/8/8/8/8/4P3/4K3 w - e3 0 1", "e2e3", ComposeMove(52, 44, WP, NOPIECE, NOPIECE)},
    // A pawn capturing a piece that stands on a (bogus) en-passant square takes that piece.
    {"4k3/8/8/8/8/4n3/3P4/4K3 w - e3 0 1", "d2e3", ComposeMove(51, 44, WP, BN, NOPIECE)},
    // A piece other than a pawn reaching ep captures nothing either.
    {"4k3/8/8/3pP3/8/8/8/3BK3 w - d6 0 1", "d1h5", ComposeMove(59, 31, WB, NOPIECE, NOPIECE)},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 0xBFF3EC00},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", 0xB8F3AC00},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 0x87106D00},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 0x80102D00},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", ComposeMove(36, 27, WP, BP, NOPIECE)},
    // Castling onto the rook's own square; any other king onto its own piece takes
    // it, which no generated move does.
    {"4k3/8/8/8/8/8/8/4K1RR w G - 0 1", "e1g1", 0xBEF3EC00},
    {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", "e1f1", ComposeMove(60, 61, WK, WB, NOPIECE)},
};

TEST(ParseMove, Table)
{
    for (const ParseCase &c : PARSE_CASES) {
        Scratch s(c.fen);
        EXPECT_EQ(ParseMove(s.position, c.text), c.expected) << c.fen << " : " << c.text;
    }
}

// Castling in every text a front end sends, in either mode: O-O and O-O-O (or with
// zeros) for the side to move, the king onto its rook with the right, and the
// king onto its target where no step of one square gets (the two-file step).
// Without the right the word is still castling's, for the list to refuse.
TEST(ParseMove, CastlingTexts)
{
    const Move whiteShort = ComposeCastling(60, 62, WK, 63);
    const Move blackLong = ComposeCastling(4, 2, BK, 0);
    const struct {
        const char *fen, *text;
        Move expected;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", whiteShort},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0", whiteShort},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", whiteShort},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", whiteShort},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", blackLong},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "0-0-0", blackLong},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", blackLong},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", blackLong},
        // The king onto its rook without the right takes it, which no list holds.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1h1", ComposeMove(60, 63, WK, WR, NOPIECE)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "O-O", whiteShort},
        // The king that stays, steps one square, or swaps with its rook.
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", ComposeCastling(62, 62, WK, 63)},
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "O-O", ComposeCastling(62, 62, WK, 63)},
        {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", ComposeCastling(57, 58, WK, 56)},
        {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1c1", ComposeMove(57, 58, WK, NOPIECE, NOPIECE)},
        {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", ComposeCastling(61, 62, WK, 62)},
        {"4k3/8/8/8/8/8/8/1K3R2 w F - 0 1", "b1f1", ComposeCastling(57, 62, WK, 61)},
        {"4k3/8/8/8/8/8/8/1K3R2 w F - 0 1", "b1g1", ComposeCastling(57, 62, WK, 61)},
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1g1", ComposeCastling(62, 62, WK, 63)},
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1b1", ComposeCastling(60, 58, WK, 57)},
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1c1", ComposeCastling(60, 58, WK, 57)},
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1a1", ComposeMove(60, 56, WK, WR, NOPIECE)},
    };
    for (bool mode : {false, true}) {
        chess960 = mode;
        for (const auto &c : cases) {
            Scratch s(c.fen);
            EXPECT_EQ(ParseMove(s.position, c.text), c.expected)
                << c.fen << " : " << c.text << " in Chess960 " << mode;
        }
    }
    chess960 = false;
}

// Every generated word of a few busy positions survives text and back unchanged.
TEST(ParseMove, RoundTripsEveryGeneratedMove)
{
    const char *fens[] = {
        START,
        KIWIPETE,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 b kq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
        "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
        // en-passant squares a lenient FEN names wrongly
        "4k3/8/8/8/8/4n3/3P4/4K3 w - e3 0 1",
        "4k3/8/8/8/8/8/4P3/4K3 w - e3 0 1",
        // castling rooks off the corners, one on the king's target
        "rr2k1rr/8/8/8/8/8/8/1R2KR2 b BFbg - 0 1",
        "4k3/8/8/8/8/8/8/4K1RR w G - 0 1",
        // kings off the e-file: staying, stepping one square, swapping, crossing five
        "4k3/8/8/8/8/8/8/6KR w H - 0 1",
        "4k3/8/8/8/8/8/8/RK6 w A - 0 1",
        "4k3/8/8/8/8/8/8/5KR1 w G - 0 1",
        "4k3/8/8/8/8/8/8/1K3R2 w F - 0 1",
    };
    char text[MOVE_TEXT_SIZE];
    for (bool mode : {false, true}) {
        chess960 = mode;
        for (const char *fen : fens) {
            Scratch s(fen);
            GenerateMoves(s.position, 0);
            ASSERT_GT(moveLists[0].count, 0);
            for (int i = 0; i < moveLists[0].count; i++) {
                Move m = moveLists[0].entries[i].move;
                EXPECT_EQ(ParseMove(s.position, MoveToText(m, text)), m)
                    << fen << " : " << text << " in Chess960 " << mode;
            }
        }
    }
    chess960 = false;
}

TEST(MoveToText, Table)
{
    struct Case {
        Move move;
        const char *text;
    } cases[] = {
        {0xD24200, "e2e4"},
        {0x30420A, "e7e8q"},
        {0xBFF3EC00, "e1g1"},
        {0, "a8a8"},
        {ComposeMove(52, 60, BP, NOPIECE, BN), "e2e1n"},
        {ComposeMove(52, 60, BP, NOPIECE, BB), "e2e1b"},
        {ComposeMove(52, 60, BP, NOPIECE, BR), "e2e1r"},
        {ComposeMove(52, 60, BP, NOPIECE, BQ), "e2e1q"},
        {ComposeMove(63, 0, WQ, BR, NOPIECE), "h1a8"},
    };
    for (const Case &c : cases) {
        char buffer[MOVE_TEXT_SIZE];
        EXPECT_STREQ(MoveToText(c.move, buffer), c.text);
    }
}

// Chess960 writes castling as the king onto its rook, other moves as before.
TEST(MoveToText, Chess960Castling)
{
    const struct {
        Move move;
        const char *standard, *chess960;
    } cases[] = {
        {ComposeCastling(60, 62, WK, 63), "e1g1", "e1h1"},
        {ComposeCastling(4, 2, BK, 0), "e8c8", "e8a8"},
        // A king that stays or steps one square goes onto its rook in both: its target would
        // be no move, or the step.
        {ComposeCastling(62, 62, WK, 63), "g1h1", "g1h1"},
        {ComposeCastling(57, 58, WK, 56), "b1a1", "b1a1"},
        {ComposeCastling(3, 2, BK, 0), "d8a8", "d8a8"},
        {ComposeCastling(57, 62, WK, 61), "b1g1", "b1f1"},
        {ComposeCastling(61, 62, WK, 62), "f1g1", "f1g1"},
        {ComposeMove(60, 62, WK, NOPIECE, NOPIECE), "e1g1", "e1g1"},
        {ComposeMove(12, 4, WP, BK, WQ), "e7e8q", "e7e8q"},
    };
    char buffer[MOVE_TEXT_SIZE];
    for (const auto &c : cases) {
        EXPECT_STREQ(MoveToText(c.move, buffer), c.standard);
        chess960 = true;
        EXPECT_STREQ(MoveToText(c.move, buffer), c.chess960);
        chess960 = false;
    }
}

struct SanCase {
    const char *name;
    const char *fen;
    const char *move;
    const char *san;
};

const SanCase SAN_CASES[] = {
    {"pawn push", START, "e2e4", "e4"},
    {"knight, no rival", START, "g1f3", "Nf3"},
    {"pawn capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "dxe3"},
    {"promotion", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q"},
    {"under-promotion capture", "k3r3/3P4/8/8/8/8/8/4K3 w - - 0 1", "d7e8n", "dxe8=N"},
    {"black promotion", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1r", "b1=R"},
    {"white short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"white long castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"black short castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
    {"black long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"king step", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", "Kf1"},
    {"castling onto the rook's square", "4k3/8/8/8/8/8/8/4K1RR w G - 0 1", "e1g1", "O-O"},
    {"castling with an inner rook", "4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1c1", "O-O-O"},
    {"castling with the king staying", "4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "O-O"},
    {"castling a step, queen side", "4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", "O-O-O"},
    {"castling past the rook that stays", "4k3/8/8/8/8/8/8/1K3R2 w F - 0 1", "b1f1", "O-O"},
    {"rival on another file", "4k3/8/8/8/8/2N5/8/4K1N1 w - - 0 1", "g1e2", "Nge2"},
    {"rival on the same file", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
    {"three queens: file and rank taken", "k7/8/8/8/7Q/8/K7/4Q2Q w - - 0 1", "h1e4", "Qh1e4"},
    {"three queens: file taken", "k7/8/8/8/7Q/8/K7/4Q2Q w - - 0 1", "h4e4", "Q4e4"},
    {"three queens: rank taken", "k7/8/8/8/7Q/8/K7/4Q2Q w - - 0 1", "e1e4", "Qee4"},
    {"pinned rival is no rival", "4k3/8/8/b7/8/2N5/8/4K1N1 w - - 0 1", "g1e2", "Ne2"},
    {"other kind covering the square", "4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", "b1d2", "Nd2"},
    {"capture with a rival", "4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1", "c3d5", "Ncxd5"},
    {"black rooks", "r4rk1/8/8/8/8/8/8/4K3 b - - 0 1", "a8d8", "Rad8"},
    {"black rooks, other one", "r4rk1/8/8/8/8/8/8/4K3 b - - 0 1", "f8d8", "Rfd8"},
    {"rival blocked on its ray", "4k3/8/8/8/8/8/8/R1N1K2R w - - 0 1", "h1f1", "Rf1"},
    {"two knights on one rank", "4k3/8/8/8/8/8/8/3N1NK1 w - - 0 1", "d1e3", "Nde3"},
};

TEST(MoveToSan, Table)
{
    for (const SanCase &c : SAN_CASES) {
        Scratch s(c.fen);
        Move m = ParseMove(s.position, c.move);
        ASSERT_NE(m, 0u) << c.name;
        char buffer[SAN_TEXT_SIZE];
        EXPECT_STREQ(MoveToSan(s.position, m, buffer), c.san) << c.name;
    }
}

TEST(MoveToSan, WordsOfNoPieceFallBackToCoordinates)
{
    Scratch s(START);
    char buffer[SAN_TEXT_SIZE];
    EXPECT_STREQ(MoveToSan(s.position, 0, buffer), "a8a8");
}

// Notation generates into its own list: a root list in use stays as it was.
TEST(MoveToSan, LeavesOtherListsAndThePositionAlone)
{
    Scratch s("k7/8/8/8/7Q/8/K7/4Q2Q w - - 0 1");
    GenerateMoves(s.position, 0);
    int count = moveLists[0].count;
    Move first = moveLists[0].entries[0].move;
    Move last = moveLists[0].entries[count - 1].move;
    uint64_t key = s.position->key;
    char buffer[SAN_TEXT_SIZE];
    MoveToSan(s.position, ParseMove(s.position, "h1e4"), buffer);
    EXPECT_EQ(moveLists[0].count, count);
    EXPECT_EQ(moveLists[0].entries[0].move, first);
    EXPECT_EQ(moveLists[0].entries[count - 1].move, last);
    EXPECT_EQ(s.position->key, key);
    EXPECT_EQ(s.position->undoCount, 0);
}

// The shape of a move, for refusing a word as a move rather than as an unknown command.
TEST(LooksLikeMove, MovesInEveryNotationAndWordsThatAreNone)
{
    for (const char *move :
         {"e2e4", "E2E4", "e7e8q", "e7e8Q", "a1h8", "Nf3", "exd5", "e8=Q", "exd8=N+", "Qh4#",
          "Nbd7", "R1e2", "Qh4xe1", "e4", "e2", "xe4", "O-O", "0-0-0+"})
        EXPECT_TRUE(LooksLikeMove(move)) << move;
    for (const char *word : {"", "e", "e2e", "e2e4x", "e2e4k", "i2i4", "e0e4", "e2e4 e7e5", "Kx",
                             "Nf9", "O-O-O-O", "board", "quit", "bk", "e2e4=QQ"})
        EXPECT_FALSE(LooksLikeMove(word)) << word;
}

} // namespace
