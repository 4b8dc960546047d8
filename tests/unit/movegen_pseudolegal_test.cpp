// The test of one move word against the generator's rules: it must accept
// exactly the words of the generated list, whatever else a hash entry holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "movegen/generate.h"
#include "movegen/pseudolegal.h"
#include "tests/unit/test_support.h"

namespace
{

const int PLY = 20;

// Positions that play does not reach, set past what FEN reading allows: rights
// without the rook or king at home, en-passant squares without the pawn just
// past them or on the wrong rank, pawns on their own first or last rank, two
// kings of a side.
struct OddPosition {
    const char *fen;
    int castling;      // set after reading, or -1
    const char *ep;    // set after reading, or 0
    const char *pawns; // squares given a pawn after reading: white's, then after '/' black's
};
const OddPosition ODD_POSITIONS[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", -1, 0, ""},
    {"4k2r/8/8/8/8/8/8/R3K3 w - - 0 1", 15, 0, ""},
    {"r3k3/8/8/8/8/8/8/4K2R b - - 0 1", 15, 0, ""},
    {"r3k2r/8/8/8/8/8/8/R4K1R w - - 0 1", 15, 0, ""},
    {"r2k3r/8/8/8/8/8/8/R3K2R b - - 0 1", 15, 0, ""},
    {"r3k2r/8/8/8/8/8/8/RN2K1NR w - - 0 1", 15, 0, ""},
    {"r3k2r/8/8/8/8/8/8/RN2K1NR b - - 0 1", 15, 0, ""},
    {"4k3/8/8/2pP4/8/8/8/4K3 w - - 0 1", -1, "c6", ""},
    {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", -1, "c6", ""},
    {"4k3/8/8/3P4/8/2p5/8/4K3 w - - 0 1", -1, "c6", ""},
    {"4k3/8/8/2pP4/8/8/8/4K3 w - - 0 1", -1, "c5", ""},
    {"4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", -1, "e3", ""},
    {"4k3/8/8/8/8/8/3Pp3/4K3 w - - 0 1", -1, "e3", ""},
    {"4k3/8/8/8/8/8/4P1p1/4K3 b - - 0 1", -1, "f3", ""},
    {"4k3/3pP3/8/8/8/8/8/4K3 b - - 0 1", -1, "e6", ""},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", -1, 0, "a1 h8 d8/b1 g8 e1"},
    {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", -1, 0, "a1 h8 d8/b1 g8 e1"},
    {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", -1, 0, ""},
    {"1r2k3/P1P5/8/8/8/8/5p1p/4K1R1 w - - 0 1", -1, 0, ""},
    {"1r2k3/P1P5/8/8/8/8/5p1p/4K1R1 b - - 0 1", -1, 0, ""},
};

// Sets up an odd position; its key and counts are left as reading made them.
void SetUpOdd(Position *position, const OddPosition &odd)
{
    EXPECT_EQ(ReadFen(position, odd.fen), 1) << odd.fen;
    if (odd.castling >= 0)
        position->castling = (uint8_t)odd.castling;
    if (odd.ep)
        position->ep = (uint8_t)Sq(odd.ep);
    int colour = WHITE;
    for (const char *c = odd.pawns; *c; c++) {
        if (*c == '/')
            colour = BLACK;
        else if (*c >= 'a' && *c <= 'h')
            PutPiece(position, Sq(c++), WP | colour);
    }
}

// Both tests agree on one word; counts the words seen and the accepted ones.
struct Agreement {
    std::vector<bool> listed; // by word, the generated list of the position
    std::vector<Move> moves;  // the list
    long words = 0;
    long accepted = 0;
    int failures = 0;

    void Check(const Position *position, Move move, const std::string &where)
    {
        // Castling words lie above the table.
        const bool expected = move < listed.size()
                                  ? listed[move]
                                  : std::find(moves.begin(), moves.end(), move) != moves.end();
        const bool actual = IsPseudoLegal(position, move) != 0;
        words++;
        accepted += actual;
        if (expected != actual && failures++ < 10) {
            char text[MOVE_TEXT_SIZE];
            ADD_FAILURE() << where << ": word 0x" << std::hex << move << " ("
                          << MoveToText(move, text) << ") in the list " << expected << ", accepted "
                          << actual;
        }
    }
};

// The position's list as a table of words; returns the moves.
std::vector<Move> ListWords(const Position *position, Agreement *agreement)
{
    GenerateMoves(position, PLY);
    std::vector<Move> moves;
    for (int i = 0; i < moveLists[PLY].count; i++)
        moves.push_back(moveLists[PLY].entries[i].move);
    EXPECT_LT((int)moves.size(), MOVE_LIST_CAPACITY);
    EXPECT_TRUE(ListHoldsEveryMove(position));
    for (Move move : agreement->moves)
        if (move < agreement->listed.size())
            agreement->listed[move] = false;
    agreement->listed.resize(1 << 24);
    for (Move move : moves)
        if (move < agreement->listed.size())
            agreement->listed[move] = true;
    agreement->moves = moves;
    return moves;
}

// The words near the position's moves: every move with each field set to each
// of its values, every square to every square with the fields the board gives
// (and every promotion), and random words, some with bits above the fields.
void CheckNearbyWords(const Position *position, Agreement *agreement, std::mt19937 *random,
                      const std::string &where)
{
    const std::vector<Move> moves = ListWords(position, agreement);
    for (Move move : moves) {
        const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
        const int captured = MoveCaptured(move), promotion = MovePromotion(move);
        // Castling's fields are varied with and without its bits above them.
        for (const Move high : {0u, move & 0xFF000000u}) {
            for (int value = 0; value < 64; value++) {
                agreement->Check(position,
                                 high | ComposeMove(value, to, piece, captured, promotion), where);
                agreement->Check(
                    position, high | ComposeMove(from, value, piece, captured, promotion), where);
                agreement->Check(position, (move & ~(63u << 24)) | (Move)value << 24, where);
            }
            for (int value = 0; value < 16; value++) {
                agreement->Check(position, high | ComposeMove(from, to, value, captured, promotion),
                                 where);
                agreement->Check(position, high | ComposeMove(from, to, piece, value, promotion),
                                 where);
                agreement->Check(position, high | ComposeMove(from, to, piece, captured, value),
                                 where);
            }
        }
        agreement->Check(position, move | 1u << (24 + (*random)() % 8), where);
    }
    for (int from = 0; from < 64; from++)
        for (int to = 0; to < 64; to++) {
            const int piece = position->board[from], captured = position->board[to];
            for (int promotion : {NOPIECE, WQ, BQ, WR, BR, WB, BB, WN, BN, WK, WP})
                agreement->Check(position, ComposeMove(from, to, piece, captured, promotion),
                                 where);
            // En passant names a victim that is not on the target.
            agreement->Check(position, ComposeMove(from, to, piece, WP, NOPIECE), where);
            agreement->Check(position, ComposeMove(from, to, piece, BP, NOPIECE), where);
        }
    for (int i = 0; i < 2000; i++) {
        const Move word = (*random)();
        agreement->Check(position, word & 0xFFFFFF, where);
        agreement->Check(position, word, where);
    }
}

// CheckNearbyWords at every node of the tree below the position.
void CheckTree(Position *position, int depth, Agreement *agreement, std::mt19937 *random,
               const std::string &where)
{
    CheckNearbyWords(position, agreement, random, where);
    if (depth == 0)
        return;
    const std::vector<Move> moves = agreement->moves; // the position's, as the children's follow
    char text[MOVE_TEXT_SIZE];
    for (Move move : moves) {
        if (!MakeMove(position, move))
            continue;
        CheckTree(position, depth - 1, agreement, random, where + " " + MoveToText(move, text));
        UnmakeMove(position);
    }
}

struct Scratch {
    Position *position;
    explicit Scratch(const std::string &fen) : position(NewPosition())
    {
        EXPECT_EQ(ReadFen(position, fen.c_str()), 1) << fen;
    }
    ~Scratch() { FreePosition(position); }
};

TEST(IsPseudoLegal, AcceptsTheListedWordsNearTheMovesOfEveryTree)
{
    std::mt19937 random(19);
    Agreement agreement;
    std::vector<std::string> fens;
    for (const PerftRow &row : ReadPerftRows())
        fens.push_back(row.fen);
    for (const std::string &fen : fens) {
        Scratch s(fen);
        CheckTree(s.position, 1, &agreement, &random, fen);
    }
    // No move is made from an odd position: castling without the rook there,
    // or en passant without the pawn, would move pieces that are not there.
    for (const OddPosition &odd : ODD_POSITIONS) {
        Position *position = NewPosition();
        SetUpOdd(position, odd);
        CheckNearbyWords(position, &agreement, &random, odd.fen);
        FreePosition(position);
    }
    // Deeper where castling, en passant, promotions and pins meet.
    for (const char *fen :
         {KIWIPETE, "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
          "rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P3P/P1P1P3/RNBQKBNR w KQkq e6 0 1"}) {
        Scratch s(fen);
        CheckTree(s.position, 2, &agreement, &random, fen);
    }
    EXPECT_GT(agreement.words, 10000000);
    EXPECT_GT(agreement.accepted, 100000);
}

TEST(IsPseudoLegal, AcceptsExactlyTheListedWordsOfEveryWord)
{
    const OddPosition positions[] = {
        {KIWIPETE, -1, 0, ""},
        {"rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P3P/P1P1P3/RNBQKBNR w KQkq e6 0 1", -1, 0, ""},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w - - 0 1", 15, 0, ""},
        {"4k3/8/8/8/8/8/3Pp3/4K3 w - - 0 1", -1, "e3", "a1 h8/b1 g8"},
    };
    for (const OddPosition &odd : positions) {
        Position *position = NewPosition();
        SetUpOdd(position, odd);
        Agreement agreement;
        const long listed = (long)ListWords(position, &agreement).size();
        for (Move word = 0; word < 1u << 24; word++)
            agreement.Check(position, word, odd.fen);
        // And every castling word of a king's piece code, its other fields empty.
        for (Move word = 0; word < 1u << 18; word++)
            for (const int king : {WK, BK})
                agreement.Check(position,
                                ComposeCastling(word >> 12, word >> 6 & 63, king, word & 63),
                                odd.fen);
        EXPECT_EQ(agreement.accepted, listed) << odd.fen;
        FreePosition(position);
    }
}

TEST(ListHoldsEveryMove, BoundsTheListsOfManyQueens)
{
    // 27 for a queen, 14 a rook, 13 a bishop, 8 a knight, 12 a pawn, 10 the king.
    const struct {
        const char *fen;
        int holds;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1},  // 203
        {"rnbqkbnr/pppppppp/8/8/8/QQQ5/3PPPPP/RNBQKBNR w KQkq - 0 1", 1}, // 248
        {"rnbqkbnr/pppppppp/8/8/8/QQQQ4/4PPPP/RNBQKBNR w KQkq - 0 1", 0}, // 263
        {"rnbqkbnr/pppppppp/8/8/8/QQQQ4/4PPPP/RNBQKBNR b KQkq - 0 1", 1}, // Black's 203
        {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K w - - 0 1", 0},
        {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K b - - 0 1", 1},
    };
    for (const auto &c : cases) {
        Scratch s(c.fen);
        EXPECT_EQ(ListHoldsEveryMove(s.position), c.holds) << c.fen;
    }
}

} // namespace
