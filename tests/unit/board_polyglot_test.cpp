// The Polyglot key against the keys the format publishes for its sample positions.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <sstream>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/polyglot.h"
#include "board/position.h"

namespace
{

struct Case {
    const char *moves; // from the start position
    const char *fen;   // the same position as the format writes it
    uint64_t key;
};

// En passant counts only where a pawn could take: after e2e4 no black pawn stands beside e4,
// after f7f5 the white pawn on e5 does, after c2c4 the black pawn on b4 does.
const Case CASES[] = {
    {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463B96181691FC9CULL},
    {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823C9B50FD114196ULL},
    {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
     0x0756B94461C50FB0ULL},
    {"e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
     0x662FAFB965DB29D4ULL},
    {"e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     0x22A48B5A8E47FF78ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
     0x652A607CA3F242C1ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
     0x00FDD303C946BDD9ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     0x3C8123EA7B067637ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3",
     "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5C3F9B829B279560ULL},
};

// The key must not depend on how the position was reached: the moves set the en-passant square
// after every double step, a FEN only where a capture is possible.
TEST(PolyglotKey, PublishedPositions)
{
    Position *played = NewPosition();
    Position *read = NewPosition();
    for (const Case &c : CASES) {
        ASSERT_EQ(ReadFen(played, START_FEN), 1);
        std::istringstream moves(c.moves);
        std::string word;
        while (moves >> word) {
            Move move = ParseMove(played, word.c_str());
            ASSERT_NE(move, 0u) << word;
            ASSERT_EQ(MakeMove(played, move), 1) << word;
        }
        ASSERT_EQ(ReadFen(read, c.fen), 1) << c.fen;
        EXPECT_EQ(PolyglotKey(played), c.key) << "after " << c.moves;
        EXPECT_EQ(PolyglotKey(read), c.key) << c.fen;
    }
    FreePosition(played);
    FreePosition(read);
}

} // namespace
