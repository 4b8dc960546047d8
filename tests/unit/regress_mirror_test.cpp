// Regression cases of the colour mirror found by fuzzing position files through "mt".
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/search.h"

// A side without a king has its king entry at a8, and a side with two kings tracks one of
// them; the twin must hold each entry turned over for the other colour, or the king terms
// differ between the two, and mirroring twice must give back the same entries.
TEST(RegressMirror, PositionsWithoutAKingEvaluateAsTheirTwins)
{
    const char *const fens[] = {
        "8/4Q1pp/2q1b3/1p2p3/2ppP3/3P2P1/1BP3BP/5RK1 b - - 0 1", // no black king
        "1Q6/7r/1QP2q1p/2P5/5pP1/P7/P7/2KR1R2 b - - 0 1",        // no black king
        "r3r3/pbb2ppp/1p1q1n2/bpp5/8/1PPBPN1P/PBQ2PP1/R4RK1 b - - 0 1",
        "6r1/7q/8/2PP4/PP1nN3/1P6/R6p/3R3K b - - 0 1", // no white king
        "8/8/8/8/PR1N4/4P1P1/3B2KP/8 b - - 0 1",       // Black has nothing
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/8 w - - 0 1",   // no white king
        "8/pppppppp/8/8/8/8/PPPPPPPP/8 w - - 0 1",     // no kings at all
    };
    Position *position = NewPosition();
    for (const char *fen : fens) {
        ASSERT_EQ(ReadFen(position, fen), 1) << fen;
        const int before = Evaluate(position, -INF_SCORE, INF_SCORE);
        const int whiteKing = position->king[WHITE];
        const int blackKing = position->king[BLACK];
        MirrorPosition(position);
        EXPECT_EQ(Evaluate(position, -INF_SCORE, INF_SCORE), before) << fen;
        MirrorPosition(position);
        char text[FEN_BUFFER_SIZE];
        EXPECT_STREQ(WriteFen(position, text), fen);
        EXPECT_EQ(position->king[WHITE], whiteKing) << fen;
        EXPECT_EQ(position->king[BLACK], blackKing) << fen;
        EXPECT_EQ(Evaluate(position, -INF_SCORE, INF_SCORE), before) << fen << " mirrored twice";
    }
    FreePosition(position);
}
