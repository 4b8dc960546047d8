// The static evaluation: worked examples, draw rules, the lazy exit, colour symmetry and the
// colour mirror of positions with missing or extra kings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/evalcache.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/pst.h"
#include "movegen/generate.h"
#include "search/search.h"

namespace
{

const int FULL = 50000;

// A position read from FEN, released at the end of the scope.
struct Fen {
    Position *position;
    explicit Fen(const char *text) : position(NewPosition())
    {
        EXPECT_EQ(ReadFen(position, text), 1) << text;
    }
    ~Fen() { FreePosition(position); }
    int Eval(int alpha = -FULL, int beta = FULL) const { return Evaluate(position, alpha, beta); }
};

int MirroredEval(const Position *position)
{
    Position *twin = NewPosition();
    CopyPosition(twin, position);
    MirrorPosition(twin);
    const int score = Evaluate(twin, -FULL, FULL);
    FreePosition(twin);
    return score;
}

TEST(EvalTables, Shapes)
{
    // The king's middle-game table is not symmetric between the wings.
    EXPECT_EQ(KING_MIDDLE_PST[57], 30);  // b1
    EXPECT_EQ(KING_MIDDLE_PST[58], 30);  // c1
    EXPECT_EQ(KING_MIDDLE_PST[62], 30);  // g1
    EXPECT_EQ(KING_MIDDLE_PST[56], 10);  // a1
    EXPECT_EQ(KING_MIDDLE_PST[63], 10);  // h1
    EXPECT_EQ(KING_MIDDLE_PST[59], -20); // d1
    EXPECT_EQ(KING_MIDDLE_PST[61], -20); // f1
    // The pawn table is not symmetric top to bottom.
    EXPECT_EQ(PAWN_PST[35], 8);       // d4
    EXPECT_EQ(PAWN_PST[27], 6);       // d5
    EXPECT_EQ(PAWN_PST[43], 6);       // d3
    EXPECT_EQ(PAWN_PST[19], 2);       // d6
    EXPECT_EQ(PAWN_PST[FLIP[27]], 8); // a Black pawn on d5 reads d4
    for (int s = 0; s < 64; s++) {
        const int f = s & 7, r = s >> 3;
        const int edge = std::min(f, 7 - f) + std::min(r, 7 - r);
        const int rank = 8 - r;
        const int passed = rank >= 2 && rank <= 7 ? 10 * (rank - 1) : 0;
        EXPECT_EQ(KING_END_PST[s], 10 * edge - 30) << s;
        EXPECT_EQ(KNIGHT_PST[s], 4 * edge - 12) << s;
        EXPECT_EQ(BISHOP_PST[s], 3 * edge - 9) << s;
        EXPECT_EQ(PASSED_MIDDLE_PST[s], passed) << s;
        EXPECT_EQ(PASSED_END_PST[s], 2 * passed) << s;
        if (r <= 5) {
            EXPECT_EQ(KING_MIDDLE_PST[s], -40) << s;
        }
        // Evaluate reads these at a piece's bit number (63 - square), Black's
        // without FLIP, and the distances from the kings' turned squares.
        EXPECT_EQ(KNIGHT_PST[63 - s], KNIGHT_PST[s]) << s;
        EXPECT_EQ(KNIGHT_PST[FLIP[s]], KNIGHT_PST[s]) << s;
        EXPECT_EQ(BISHOP_PST[63 - s], BISHOP_PST[s]) << s;
        EXPECT_EQ(BISHOP_PST[FLIP[s]], BISHOP_PST[s]) << s;
        for (int t = 0; t < 64; t++)
            EXPECT_EQ(DISTANCE[63 - s][63 - t], DISTANCE[s][t]) << s << " " << t;
    }
}

TEST(Evaluate, WorkedExamples)
{
    struct {
        const char *fen;
        int score;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
        // 1.e4: pawn table +6, free centre pawn +5, unsupported -5, bishop sees 4 more squares.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -18},
        // An unstoppable pawn, judged one rank further back when the defender moves first.
        {"7k/8/8/P7/8/8/8/7K w - - 0 1", 375},
        {"7k/8/8/P7/8/8/8/7K b - - 0 1", -325},
        {"3k4/8/8/P7/8/8/8/7K b - - 0 1", -145},
        // A bishop shut in on a7 by the pawn on b6 pays 75; on b8 it does not.
        {"4k3/B7/1p6/8/8/8/7P/4K3 w - - 0 1", 270},
        {"1B2k3/8/1p6/8/8/8/7P/4K3 w - - 0 1", 361},
        {"4k3/B7/2p5/8/8/8/7P/4K3 w - - 0 1", 356},
        {"4k3/7B/6p1/8/8/8/7P/4K3 b - - 0 1", -339},
        {"4k3/7p/8/8/8/1P6/b7/4K3 w - - 0 1", -270},
        // Doubled rooks see through each other; a queen stops the rook's ray.
        {"4k3/8/8/8/8/8/8/R2RK3 w - - 0 1", 1309},
        {"r3k3/8/8/8/8/8/8/R2QK3 w - - 0 1", 1248},
        // An early queen sortie costs 10; from move 9 on the queen's tropism counts instead.
        {"rnb1kbnr/pppppppp/8/8/3q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10},
        {"rnb1kbnr/pppppppp/8/8/3q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 9", -20},
    };
    for (const auto &c : cases) {
        Fen p(c.fen);
        EXPECT_EQ(p.Eval(), c.score) << c.fen;
        EXPECT_EQ(MirroredEval(p.position), c.score) << c.fen;
    }
}

TEST(Evaluate, DrawRules)
{
    struct {
        const char *fen;
        bool draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},    {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KB2 b - - 0 1", true},   {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},  // a rook can win
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false}, // 800 is past the bare-minor rule
        {"4k3/8/8/8/8/8/8/4KB1n w - - 0 1", true},  // past step 1, but both caps meet at 0
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
    };
    for (const auto &c : cases) {
        Fen p(c.fen);
        if (c.draw)
            EXPECT_EQ(p.Eval(), 0) << c.fen;
        else
            EXPECT_NE(p.Eval(), 0) << c.fen;
    }
    // King and rook: a win for the rook's side, whoever moves.
    EXPECT_GT(Fen("4k3/8/8/8/8/8/8/4KR2 w - - 0 1").Eval(), 500);
    EXPECT_LT(Fen("4k3/8/8/8/8/8/8/4KR2 b - - 0 1").Eval(), -500);
}

TEST(Evaluate, LoneMinorCannotWin)
{
    struct {
        const char *fen;
        int most; // the best the side to move may score
    } cases[] = {
        // The minor's side would score 147 to 259 here without the rule.
        {"4k3/8/8/8/8/8/p7/4KN2 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/p7/4KB2 w - - 0 1", 0},
        {"4kn2/8/8/8/8/8/P7/4K3 b - - 0 1", 0},
        {"4kb2/8/8/8/8/8/P7/4K3 b - - 0 1", 0},
    };
    for (const auto &c : cases) {
        Fen p(c.fen);
        EXPECT_EQ(p.Eval(), c.most) << c.fen;
    }
    // It may score below 0, and a minor with a pawn is not capped.
    EXPECT_EQ(Fen("4k3/8/8/8/8/1pp5/8/4KN2 w - - 0 1").Eval(), -201);
    EXPECT_EQ(Fen("4k3/8/8/8/8/1pp5/8/4KN2 b - - 0 1").Eval(),
              MirroredEval(Fen("4k3/8/8/8/8/1pp5/8/4KN2 b - - 0 1").position));
    EXPECT_EQ(Fen("4k3/8/8/8/8/8/P7/4KN2 w - - 0 1").Eval(), 511);
}

TEST(Evaluate, LazyExitReturnsTheBound)
{
    struct {
        const char *fen;
        int alpha, beta, result;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", -100, 100, 100}, // a queen up
        {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", -100, 100, 100}, // the same for Black
        {"4k2r/8/8/8/8/8/P7/4K3 w - - 0 1", 0, 300, 0},     // a rook down (100 - 600)
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -300, 0, -300},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 700, 784, 784}, // 1200 > 784 + 415
    };
    for (const auto &c : cases) {
        Fen p(c.fen);
        // The exit comes before the pawn hash: the slot must stay as it was.
        PawnHashEntry *slot =
            &pawnHash.entries[(uint32_t)(p.position->key >> 32) % (uint32_t)pawnHash.size];
        const PawnHashEntry saved = *slot;
        slot->lock = ~(uint32_t)(p.position->key >> 32);
        const uint32_t marker = slot->lock;
        EXPECT_EQ(p.Eval(c.alpha, c.beta), c.result) << c.fen;
        EXPECT_EQ(slot->lock, marker) << c.fen;
        *slot = saved;
    }
    // Exactly at the margin there is no exit: 1200 is not above 785 + 415.
    Fen p("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_EQ(p.Eval(700, 785), 1229);
    EXPECT_EQ(p.Eval(), 1229);
}

void EmptyEvalCache()
{
    memset(evalCache.entries, 0, sizeof evalCache.entries);
}

TEST(Evaluate, PawnHashHitGivesTheSameScore)
{
    Fen p("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9");
    const int first = p.Eval();
    EmptyEvalCache();
    EXPECT_EQ(p.Eval(), first); // now read from the pawn hash
    pawnHash.entries[(uint32_t)(p.position->key >> 32) % (uint32_t)pawnHash.size].lock ^= 1;
    EmptyEvalCache();
    EXPECT_EQ(p.Eval(), first); // recomputed after a miss
}

// The board key leaves out the side to move, the castling byte and the ply, all
// of which the evaluation reads: twins that differ only there must not share a
// cached score.
TEST(EvalCache, TwinsOfOneBoardKeyScoreApart)
{
    struct {
        const char *first, *second;
    } cases[] = {
        // The side to move.
        {"7k/8/8/P7/8/8/8/7K w - - 0 1", "7k/8/8/P7/8/8/8/7K b - - 0 1"},
        // Castling rights, with enough pieces on the board for king safety to count.
        {"r3k2r/pppqbppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQBPPP/R3K2R w KQkq - 0 5",
         "r3k2r/pppqbppp/2n1bn2/3pp3/3PP3/2N1BN2/PPPQBPPP/R3K2R w Qk - 0 5"},
        // Before and after the sixteenth ply.
        {"rnb1kbnr/pppppppp/8/8/3q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnb1kbnr/pppppppp/8/8/3q4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 9"},
    };
    for (const auto &c : cases) {
        Fen first(c.first), second(c.second);
        ASSERT_EQ(first.position->key, second.position->key) << c.second;
        EmptyEvalCache();
        const int alone = second.Eval();
        EmptyEvalCache();
        const int firstScore = first.Eval();
        EXPECT_NE(firstScore, alone) << c.first;
        EXPECT_EQ(second.Eval(), alone) << c.second;
        EXPECT_EQ(first.Eval(), firstScore) << c.first;
    }
}

// Scores are kept in 16 bits: those that fit come back exactly, others are not kept.
TEST(EvalCache, KeepsOnlyScoresOfSixteenBits)
{
    const uint64_t key = 0x123456789ABCDEF0ULL;
    for (int score : {-32768, -1, 0, 1, 32767}) {
        StoreEvalCache(key, score);
        int read = 12345;
        EXPECT_TRUE(ProbeEvalCache(key, &read)) << score;
        EXPECT_EQ(read, score);
        EXPECT_FALSE(ProbeEvalCache(key ^ (1ULL << 40), &read)) << score;
    }
    EmptyEvalCache();
    StoreEvalCache(key, 32768);
    StoreEvalCache(key, -32769);
    int read;
    EXPECT_FALSE(ProbeEvalCache(key, &read));
}

TEST(Evaluate, PawnsOnEdgeRanksStayInBounds)
{
    // FEN reading drops such pawns, but a position built piece by piece may
    // have them; the rule of the square must not look past the board.
    struct {
        int whiteKing, blackKing, pawnSquare, pawn, side;
    } cases[] = {
        {60, 4, 56, WP, BLACK}, // White pawn a1, Black to move
        {60, 4, 0, BP, WHITE},  // Black pawn a8, White to move
        {60, 4, 7, WP, BLACK},  // White pawn h8
        {60, 4, 63, BP, WHITE}, // Black pawn h1
    };
    for (const auto &c : cases) {
        Position *position = NewPosition();
        PutPiece(position, c.whiteKing, WK);
        PutPiece(position, c.blackKing, BK);
        PutPiece(position, c.pawnSquare, c.pawn);
        position->king[WHITE] = (uint8_t)c.whiteKing;
        position->king[BLACK] = (uint8_t)c.blackKing;
        position->count[WK] = position->count[BK] = position->count[c.pawn] = 1;
        position->material[ColourOf(c.pawn)] = 100;
        position->side = (uint8_t)c.side;
        position->opp = (uint8_t)(1 - c.side);
        const int score = Evaluate(position, -FULL, FULL);
        EXPECT_EQ(score, MirroredEval(position)) << c.pawnSquare;
        FreePosition(position);
    }
}

// Random games from the start, with castling, promotions and long endings: at
// every position the twin with colours exchanged must score the same.
TEST(Evaluate, MirrorSymmetryOverRandomGames)
{
    std::mt19937 random(4242);
    Position *position = NewPosition();
    int checked = 0, castled = 0;
    for (int game = 0; game < 120 && !HasFailure(); game++) {
        SetStartPosition(position);
        for (int ply = 0; ply < 400; ply++) {
            if (position->castling & 0xF0)
                castled++;
            const int score = Evaluate(position, -FULL, FULL);
            ASSERT_EQ(score, MirroredEval(position))
                << WriteFen(position, std::vector<char>(128).data());
            checked++;
            if (position->undoCount >= 500)
                break;
            GenerateMoves(position, 0);
            MoveList &list = moveLists[0];
            // Prefer captures now and then, so that games reach endings.
            int legal = 0;
            Move moves[MOVE_LIST_CAPACITY];
            for (int i = 0; i < list.count; i++)
                moves[legal++] = list.entries[i].move;
            std::shuffle(moves, moves + legal, random);
            bool made = false;
            const bool wantCapture = random() % 3 == 0;
            for (int pass = 0; pass < 2 && !made; pass++)
                for (int i = 0; i < legal && !made; i++) {
                    if (pass == 0 && wantCapture != (MoveCaptured(moves[i]) != 0))
                        continue;
                    made = MakeMove(position, moves[i]) == 1;
                }
            if (!made)
                break; // mate or stalemate
            if (position->count[WP] + position->count[BP] + position->count[WN] +
                    position->count[BN] + position->count[WB] + position->count[BB] +
                    position->count[WR] + position->count[BR] + position->count[WQ] +
                    position->count[BQ] ==
                0)
                break;
        }
    }
    FreePosition(position);
    EXPECT_GT(checked, 10000);
    EXPECT_GT(castled, 100);
}

} // namespace

// Found by fuzzing position files through "mt". A side without a king has its king entry at a8,
// and a side with two kings tracks one of them; the twin must hold each entry turned over for the
// other colour, or the king terms differ between the two, and mirroring twice must give back the
// same entries.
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
