// The node searches: draw rules, the hash flags, the razoring drop, null move,
// extensions and reductions, quiescence with stand pat and delta pruning.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "board/attacks.h"
#include "board/checks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "movegen/generate.h"
#include "search/alphabeta.h"
#include "search/control.h"
#include "search/evasions.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

Move M(int from, int to, int piece, int captured = 0, int promotion = 0)
{
    return ComposeMove(from, to, piece, captured, promotion);
}

// Standard input becomes a pipe that never ends, so polls find nothing.
void QuietInput()
{
    static int writer = -1;
    if (writer >= 0)
        return;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    close(fds[0]);
    writer = fds[1];
}

struct NodeTest : testing::Test {
    Position *position = NewPosition();
    void SetUp() override
    {
        QuietInput();
        ClearSearchState();
        ResetSearch();
        searchStatus.mode = MODE_ANALYSIS; // no time limit
    }
    void TearDown() override { FreePosition(position); }
    void Load(const char *fen) { ASSERT_TRUE(ReadFen(position, fen)) << fen; }
    // Plays moves in coordinate notation; "NULL" passes.
    void Play(std::initializer_list<const char *> moves)
    {
        for (const char *text : moves) {
            if (strcmp(text, "NULL") == 0) {
                MakeNullMove(position);
                continue;
            }
            Move move = ParseMove(position, text);
            ASSERT_NE(move, 0u) << text;
            ASSERT_TRUE(MakeMove(position, move)) << text;
        }
    }
    const HashEntry *Stored() { return ProbeHash(position->key); }
};

TEST_F(NodeTest, InsufficientMaterialTable)
{
    struct {
        const char *fen;
        int draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1},   // bare kings
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", 1},  // a knight
        {"4k3/8/8/8/8/8/8/4KB2 b - - 0 1", 1},  // a bishop
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", 1},  // Black's bishop
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", 0}, // two knights: 800
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", 0},  // a rook: 600
        {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", 0}, // both sides have a piece
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0}, // a pawn
        {"4k3/4p3/8/8/8/8/8/4KN2 w - - 0 1", 0},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        EXPECT_EQ(InsufficientMaterial(position), c.draw) << c.fen;
        int score = AlphaBeta(position, -INF_SCORE, INF_SCORE, 3 * ONE_PLY, 1, 0);
        if (c.draw) {
            EXPECT_EQ(score, 0) << c.fen;
            EXPECT_EQ(searchStatus.nodes + searchStatus.qnodes, 1) << "returns at once: " << c.fen;
        } else {
            EXPECT_GT(searchStatus.nodes + searchStatus.qnodes, 1) << c.fen;
        }
    }
}

TEST_F(NodeTest, RepetitionCountsAndDraws)
{
    struct {
        std::initializer_list<const char *> moves;
        int count;
    } cases[] = {
        {{}, 1},
        {{"g1f3", "g8f6"}, 1},
        {{"g1f3", "g8f6", "f3g1", "f6g8"}, 2},
        {{"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}, 3},
        // A pawn move ends the walk; the positions after it repeat.
        {{"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "g8f6", "g1f3", "f6g8", "f3g1"}, 2},
        // The knights dance after a capture; the start position lies beyond it.
        {{"e2e4", "d7d5", "e4d5", "g8f6", "g1f3", "f6g8", "f3g1"}, 2},
        // A null move in the history declares nothing, though the position repeats.
        {{"NULL", "g8f6", "g1f3", "f6g8", "f3g1"}, 0},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(START_FEN);
        Play(c.moves);
        EXPECT_EQ(CountRepetitions(position), c.count) << c.moves.size();
        int score = AlphaBeta(position, -INF_SCORE, INF_SCORE, 2 * ONE_PLY, 1, 0);
        if (c.count >= 2) {
            EXPECT_EQ(score, 0);
            EXPECT_EQ(searchStatus.nodes, 1) << "a repetition returns at once";
        } else {
            EXPECT_GT(searchStatus.nodes, 1);
        }
    }

    // A node entered by a null move does not test repetition.
    SetUp();
    Load(START_FEN);
    Play({"g1f3", "g8f6", "f3g1", "f6g8"});
    AlphaBeta(position, -INF_SCORE, INF_SCORE, 2 * ONE_PLY, 1, 1);
    EXPECT_GT(searchStatus.nodes, 1);
}

TEST_F(NodeTest, MateStalemateAndTheFiftyMoveRule)
{
    struct {
        const char *fen;
        int ply;
        int score;
        int stored;
    } cases[] = {
        // Mated at ply 3, and mate outranks the fifty-move rule.
        {"R3k3/8/4K3/8/8/8/8/8 b - - 0 80", 3, 3 - MATE_SCORE, 1},
        {"R3k3/8/4K3/8/8/8/8/8 b - - 100 80", 3, 3 - MATE_SCORE, 1},
        // Stalemate: 0, and a zero is never stored.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 2, 0, 0},
        // Legal moves at fifty 100: searched, then a draw.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", 1, 0, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 80", 1, 1, 1},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        int score = AlphaBeta(position, -INF_SCORE, INF_SCORE, 2 * ONE_PLY, c.ply, 0);
        if (c.score == 1)
            EXPECT_GT(score, 300) << c.fen; // a rook up, no draw yet
        else
            EXPECT_EQ(score, c.score) << c.fen;
        EXPECT_EQ(Stored() != nullptr, c.stored) << c.fen;
        if (position->fifty >= 100 && c.score == 0) {
            EXPECT_GT(searchStatus.nodes, 1) << "moves are searched first: " << c.fen;
        }
    }
}

TEST_F(NodeTest, StoredFlagsSingleReplyAndMateThreat)
{
    struct {
        const char *fen;
        int depth;
        int nullChild;
        int flags;
    } cases[] = {
        // In check with one legal reply.
        {"R6k/5K2/8/8/8/8/8/8 b - - 0 1", 2 * ONE_PLY, 0, FLAG_SINGLE_REPLY},
        // Passing would allow Rxe1 mate: the null move sees the threat.
        {"4r1k1/R7/8/8/8/8/5PPP/4B1K1 w - - 0 1", 2 * ONE_PLY, 0, FLAG_MATE_THREAT},
        {"4r1k1/Q7/8/8/8/8/5PPP/4B1K1 w - - 0 1", 2 * ONE_PLY, 0, FLAG_MATE_THREAT},
        // No null move: too shallow, after a null move, or without rook or queen.
        {"4r1k1/R7/8/8/8/8/5PPP/4B1K1 w - - 0 1", ONE_PLY + 1, 0, FLAG_MATE_THREAT},
        {"4r1k1/R7/8/8/8/8/5PPP/4B1K1 w - - 0 1", ONE_PLY, 0, 0},
        {"4r1k1/R7/8/8/8/8/5PPP/4B1K1 w - - 0 1", 2 * ONE_PLY, 1, 0},
        {"4r1k1/N7/8/8/8/8/5PPP/4B1K1 w - - 0 1", 2 * ONE_PLY, 0, 0},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        // Beta 1: the null-move search of Black then sees past its stand pat.
        AlphaBeta(position, -INF_SCORE, 1, c.depth, 1, c.nullChild);
        const HashEntry *entry = Stored();
        ASSERT_NE(entry, nullptr) << c.fen;
        EXPECT_EQ(entry->flags, c.flags) << c.fen << " depth " << c.depth;
    }
    // The minimum depth for a null move is one ply and a sixteenth.
    Load("4r1k1/R7/8/8/8/8/5PPP/4B1K1 w - - 0 1");
    EXPECT_EQ(NullMoveAllowed(position, ONE_PLY, 0, 0), 0);
    EXPECT_EQ(NullMoveAllowed(position, ONE_PLY + 1, 0, 0), 1);
    EXPECT_EQ(NullMoveAllowed(position, 10 * ONE_PLY, 1, 0), 0);
    EXPECT_EQ(NullMoveAllowed(position, 10 * ONE_PLY, 0, 1), 0);
    // Black has a rook too; its own count decides.
    Load("4r1k1/N7/8/8/8/8/5PPP/4B1K1 b - - 0 1");
    EXPECT_EQ(NullMoveAllowed(position, 10 * ONE_PLY, 0, 0), 1);
}

TEST_F(NodeTest, CutoffSetsTheKillerOfItsPlyForQuietMovesAndCreditsHistory)
{
    struct {
        const char *fen;
        int quiet;
    } cases[] = {
        {START_FEN, 1},
        // The queen capture is tried first and cuts: no killer.
        {"rnb1kbnr/pppp1ppp/8/4p3/3q4/4P3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", 0},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        ordering.killers[2] = 0;
        // Any first move reaches this beta; a PV window keeps the null move and razoring out.
        int score = AlphaBeta(position, -INF_SCORE, -INF_SCORE + 2, 2 * ONE_PLY, 3, 1);
        EXPECT_GE(score, -INF_SCORE + 2);
        const HashEntry *entry = Stored();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->bound, BOUND_LOWER);
        Move cut = entry->move;
        EXPECT_EQ(searchLines.pv[3][0], cut);
        EXPECT_EQ(MoveCaptured(cut) == 0, c.quiet == 1) << c.fen;
        EXPECT_EQ(ordering.killers[3], c.quiet ? cut : 0u) << c.fen;
        EXPECT_EQ(ordering.killers[2], 0u) << "only the node's own ply";
        // The cutting move raised alpha first: credited with the square of two plies.
        EXPECT_EQ(ordering.history[MoveTo(cut)][MovePiece(cut)], c.quiet ? 4 : 0) << c.fen;
    }
}

TEST_F(NodeTest, RazoringDropIntoQuiescence)
{
    // White is a rook down: own material minus the opponent's is -600.
    const char *fen = "r3k3/8/8/8/8/8/8/4K3 w - - 0 1";
    struct {
        int depth, alpha, beta, inCheck, drops;
    } cases[] = {
        {ONE_PLY, -449, -448, 0, 1},      // -600 < -599
        {ONE_PLY, -450, -449, 0, 0},      // -600 < -600 fails
        {ONE_PLY + 1, -449, -448, 0, 0},  // deeper than one ply
        {ONE_PLY, -449, 0, 0, 0},         // a PV node
        {0, -INF_SCORE, INF_SCORE, 0, 1}, // the horizon
        {-ONE_PLY, -INF_SCORE, INF_SCORE, 0, 1},
        {0, -INF_SCORE, INF_SCORE, 1, 0}, // never in check
        {ONE_PLY, -449, -448, 1, 0},
    };
    Load(fen);
    for (const auto &c : cases) {
        int pv = c.beta - c.alpha > 1;
        EXPECT_EQ(DropsToQuiescence(position, c.depth, pv, c.inCheck, c.alpha), c.drops)
            << c.depth << " " << c.alpha << " " << c.beta << " " << c.inCheck;
        if (c.inCheck)
            continue;
        SetUp();
        AlphaBeta(position, c.alpha, c.beta, c.depth, 1, 0);
        if (c.drops) {
            EXPECT_EQ(searchStatus.nodes, 0) << "counted once, by the quiescence search";
            EXPECT_GE(searchStatus.qnodes, 1);
        } else {
            EXPECT_GE(searchStatus.nodes, 1);
        }
    }

    // A side in check at depth 0 searches all its moves.
    SetUp();
    Load("4k3/8/8/8/8/3p4/4r3/4K3 w - - 0 1");
    AlphaBeta(position, -INF_SCORE, INF_SCORE, 0, 1, 0);
    EXPECT_EQ(searchStatus.nodes, 1);
    EXPECT_GE(searchStatus.qnodes, 2);
}

TEST_F(NodeTest, ExtensionsAndReductions)
{
    struct {
        Move move;
        int givesCheck;
        int extends;
    } extensions[] = {
        {M(Sq("e6"), Sq("e7"), WP), 0, 1},     // to the seventh rank
        {M(Sq("d6"), Sq("e7"), WP, BN), 0, 1}, // also by a capture
        {M(Sq("e5"), Sq("e6"), WP), 0, 0},
        {M(Sq("e7"), Sq("e8"), WP, 0, WQ), 0, 0}, // a promotion lands on the eighth
        {M(Sq("e3"), Sq("e2"), BP), 0, 1},        // Black's second rank
        {M(Sq("e6"), Sq("e7"), BP), 0, 0},        // Black on the seventh: no
        // The ends of the ranks, and the squares just past them in square order.
        {M(Sq("a6"), Sq("a7"), WP), 0, 1},
        {M(Sq("h6"), Sq("h7"), WP), 0, 1},
        {M(Sq("g6"), Sq("h7"), WP, BR), 0, 1},
        {M(Sq("a5"), Sq("a6"), WP), 0, 0},
        {M(Sq("g7"), Sq("h8"), WP, BR, WQ), 0, 0},
        {M(Sq("a3"), Sq("a2"), BP), 0, 1},
        {M(Sq("b3"), Sq("a2"), BP, WR), 0, 1},
        {M(Sq("h3"), Sq("h2"), BP), 0, 1},
        {M(Sq("h4"), Sq("h3"), BP), 0, 0},
        {M(Sq("b2"), Sq("a1"), BP, WR, BQ), 0, 0},
        {M(Sq("h1"), Sq("h7"), WR), 0, 0}, // only a pawn
        {M(Sq("a8"), Sq("a2"), BR), 0, 0},
        {M(Sq("g1"), Sq("f3"), WN), 1, 1}, // a check
        {M(Sq("g1"), Sq("f3"), WN), 0, 0},
    };
    for (const auto &c : extensions)
        EXPECT_EQ(ExtendsSearch(c.move, c.givesCheck), c.extends) << std::hex << c.move;

    Move quiet = M(Sq("g1"), Sq("f3"), WN);
    Move killer = M(Sq("b1"), Sq("c3"), WN);
    Move capture = M(Sq("g1"), Sq("f3"), WN, BP);
    Move promotion = M(Sq("a7"), Sq("a8"), WP, 0, WN);
    struct {
        int depth, pv, inCheck, givesCheck;
        Move move;
        int count, reduces;
    } reductions[] = {
        {33, 0, 0, 0, quiet, 3, 1},   {32, 0, 0, 0, quiet, 3, 0},   {33, 0, 0, 0, quiet, 2, 0},
        {160, 0, 0, 0, quiet, 40, 1}, {33, 1, 0, 0, quiet, 3, 0},   {33, 0, 1, 0, quiet, 3, 0},
        {33, 0, 0, 1, quiet, 3, 0},   {33, 0, 0, 0, capture, 3, 0}, {33, 0, 0, 0, promotion, 3, 0},
        {33, 0, 0, 0, killer, 3, 0},
    };
    for (const auto &c : reductions)
        EXPECT_EQ(ReducesSearch(c.depth, c.pv, c.inCheck, c.givesCheck, c.move, c.count, killer),
                  c.reduces)
            << c.depth << " " << c.pv << " " << c.inCheck << " " << c.givesCheck << " " << c.count;
}

TEST_F(NodeTest, QuiescenceStandPatAndMate)
{
    // A quiet position: the evaluation clipped to the window.
    Load("4k3/8/8/8/8/8/3P4/4K2R w K - 0 1");
    int e = Evaluate(position, -INF_SCORE, INF_SCORE);
    EXPECT_EQ(Quiescence(position, -INF_SCORE, INF_SCORE, 1), e);
    EXPECT_EQ(searchStatus.qnodes, 1);
    EXPECT_EQ(Quiescence(position, e - 10, e + 10, 1), e);
    EXPECT_EQ(Quiescence(position, e, e + 10, 1), e);
    EXPECT_EQ(Quiescence(position, e + 1, e + 10, 1), e + 1);
    EXPECT_EQ(Quiescence(position, e - 10, e - 1, 1), e - 1); // beta, not the evaluation
    EXPECT_EQ(Quiescence(position, e - 10, e, 1), e);

    // Stalemate is not seen: the stand-pat score.
    Load("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    EXPECT_EQ(Quiescence(position, -INF_SCORE, INF_SCORE, 1),
              Evaluate(position, -INF_SCORE, INF_SCORE));
    EXPECT_NE(Quiescence(position, -INF_SCORE, INF_SCORE, 1), 0);

    // Mated in check: ply - 32767.
    Load("R3k3/8/4K3/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(Quiescence(position, -INF_SCORE, INF_SCORE, 2), -32765);

    // In check with moves: no stand pat even far above beta; every evasion searched.
    Load("4k3/8/8/8/8/8/4r3/Q3K3 w - - 0 1"); // White a queen up for a rook... in check
    searchStatus.qnodes = 0;
    Quiescence(position, -INF_SCORE, -30000, 1);
    EXPECT_GE(searchStatus.qnodes, 2);

    // The ply limit.
    Load(START_FEN);
    EXPECT_EQ(Quiescence(position, -INF_SCORE, INF_SCORE, MAX_PLY), 0);
    EXPECT_EQ(AlphaBeta(position, -INF_SCORE, INF_SCORE, 4 * ONE_PLY, MAX_PLY, 0), 0);
    EXPECT_EQ(searchLines.pvLength[MAX_PLY], 0);
}

// What the tests read before a move found over a small tree.
struct MoveTestCounts {
    int checkingCaptures;
    int illegal;
};

// Compares both tests read before a move with what making it shows, for every
// move of the full generator that does not castle, at every node of a small
// tree; counts the captures that give check and the moves found illegal.
void CompareMoveTests(Position *position, int depth, int ply, const char *fen,
                      MoveTestCounts *counts)
{
    GenerateMoves(position, ply);
    const int inCheck = InCheck(position);
    const Bitboard evasions = inCheck ? EvasionSquares(position) : 0;
    for (int i = 0; i < moveLists[ply].count; i++) {
        Move move = moveLists[ply].entries[i].move;
        int piece = MovePiece(move), from = MoveFrom(move), to = MoveTo(move);
        if ((piece == WK || piece == BK) && (to - from == 2 || from - to == 2)) {
            EXPECT_EQ(LeavesKingAttacked(position, move), 0) << fen; // castling: MakeMove decides
            continue;
        }
        int refused = LeavesKingAttacked(position, move);
        if (inCheck) {
            EXPECT_EQ(EvasionRefused(position, move, evasions), refused)
                << fen << " " << std::hex << move;
        }
        int check = CaptureGivesCheck(position, move);
        if (!MakeMove(position, move)) {
            EXPECT_EQ(refused, 1) << fen << " " << std::hex << move;
            counts->illegal++;
            continue;
        }
        EXPECT_EQ(refused, 0) << fen << " " << std::hex << move;
        EXPECT_EQ(check, InCheck(position)) << fen << " " << std::hex << move;
        if (MoveCaptured(move))
            counts->checkingCaptures += check;
        if (depth > 0)
            CompareMoveTests(position, depth - 1, ply + 1, fen, counts);
        UnmakeMove(position);
    }
}

// A count the case leaves open, and one that must merely be reached.
const int ANY = -2, SOME = -1;

void ExpectCount(int count, int expected, const char *fen)
{
    if (expected == SOME) {
        EXPECT_GT(count, 0) << fen;
    } else if (expected != ANY) {
        EXPECT_EQ(count, expected) << fen;
    }
}

TEST_F(NodeTest, MoveTestsReadBeforeTheMoveMatchMakingIt)
{
    struct {
        const char *fen;
        int depth;
        int checkingCaptures; // at the root (depth 0) or over the tree
        int illegal;
    } cases[] = {
        // Check by en passant that uncovers a rook on the rank, and none.
        {"8/8/8/R2Pp2k/8/8/8/K7 w - e6 0 1", 0, 1, ANY},
        {"8/8/8/3Pp2k/8/8/8/K7 w - e6 0 1", 0, 0, ANY},
        // En passant that checks with the pawn itself, and one that uncovers a bishop.
        {"8/4k3/8/3pP3/8/8/8/K7 w - d6 0 1", 0, 1, ANY},
        {"7k/8/8/3pP3/8/8/1B6/K7 w - d6 0 1", 0, 1, ANY},
        // Captures that uncover a rook on the file and a bishop on the diagonal,
        // a king capture that uncovers a rook, a rook capture that checks itself.
        {"4k3/8/4N3/2p5/8/8/8/K3R3 w - - 0 1", 0, 1, ANY},
        {"k7/8/8/3N4/8/4p3/6B1/K7 w - - 0 1", 0, 1, ANY},
        {"4k3/8/8/8/8/3pK3/8/4R3 w - - 0 1", 0, 1, ANY},
        {"3k4/8/8/8/8/8/3p4/K2R4 w - - 0 1", 0, 1, ANY},
        {"4K3/8/4n3/2P5/8/8/8/k3r3 b - - 0 1", 0, 1, ANY},
        // A rook that checks already (only a FEN can set that up) and leaves the file.
        {"4k3/8/8/8/8/8/8/K3R2p w - - 0 1", 0, 0, ANY},
        // En passant that would expose the king along the rank, and one that does not;
        // in both a king step into the pawn's reach is refused too.
        {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 0, ANY, 2},
        {"8/8/8/1Pp4r/K7/8/8/7k w - c6 0 1", 0, ANY, 1},
        // A pinned knight, a pinned pawn, king steps into a pawn's and a king's reach,
        // and a queen's file, and the king taking a defended pawn.
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 0, ANY, 6},
        {"4k3/8/8/8/7b/8/5P2/4K3 w - - 0 1", 0, ANY, 2},
        {"8/8/8/8/3p4/8/4K3/2k5 w - - 0 1", 0, ANY, 3},
        {"8/8/8/3q4/4p3/4K3/8/k7 w - - 0 1", 0, ANY, 5},
        // In check: by a knight, by a slider with an interposition, doubly; a
        // promotion that blocks, and Black to move.
        {"4k3/8/8/8/8/3n4/8/4K2R w K - 0 1", 0, ANY, SOME},
        {"4k3/4r3/8/8/8/8/1B6/R3K3 w Q - 0 1", 1, ANY, SOME},
        {"4k3/8/8/1b6/8/3n4/8/4K3 w - - 0 1", 0, ANY, SOME},
        {"1r2k3/2P5/8/8/8/8/8/1K6 w - - 0 1", 1, ANY, SOME},
        {"r3k2r/8/8/8/8/8/4Q3/4K3 b kq - 0 1", 1, ANY, SOME},
        // In check by a double step that en passant answers off the capture's
        // target, from either side, and once by a pawn pinned on its file.
        {"8/8/8/3pP3/4K3/8/8/k7 w - d6 0 1", 1, ANY, SOME},
        {"8/8/8/2Pp4/4K3/8/8/k7 w - d6 0 1", 1, ANY, SOME},
        {"4r3/8/8/3pP3/4K3/8/8/k7 w - d6 0 1", 0, ANY, SOME},
        // Busier positions two plies deep.
        {"3qk3/8/3n1b2/2p5/1N6/8/8/Q2RK3 w - - 0 1", 2, SOME, SOME},
        {KIWIPETE, 2, SOME, SOME},
        {"r1b1r1k1/1pq1bp1p/p3pBp1/3pR3/7Q/1PN3P1/P1P2PBP/5RK1 w - - 0 1", 2, SOME, SOME},
        {"rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P3P/P1P1P3/RNBQKBNR w KQkq e6 0 1", 2, SOME, SOME},
    };
    for (const auto &c : cases) {
        Load(c.fen);
        MoveTestCounts counts = {0, 0};
        CompareMoveTests(position, c.depth, 1, c.fen, &counts);
        ExpectCount(counts.checkingCaptures, c.checkingCaptures, c.fen);
        ExpectCount(counts.illegal, c.illegal, c.fen);
    }
}

// Makes each legal move of the list of ply in turn (the list may be written
// over below) and calls visit in the position after it.
template <typename Visit> void VisitChildren(Position *position, int ply, Visit visit)
{
    std::vector<Move> moves;
    for (int i = 0; i < moveLists[ply].count; i++)
        moves.push_back(moveLists[ply].entries[i].move);
    for (Move move : moves) {
        if (!MakeMove(position, move))
            continue;
        visit();
        UnmakeMove(position);
    }
}

// What the check test from the node's squares found over a tree.
struct CheckTestCounts {
    int checks;      // moves that give check
    int fromSquares; // of them, captures answered from the squares (not en passant)
};

// Compares CaptureGivesCheckFrom, with one set of squares per position as the
// quiescence node keeps it, with CaptureGivesCheck for every capture and
// promotion at every node of the tree below the position, and walks on
// through every legal move.
void CompareCheckTests(Position *position, int depth, int ply, const char *fen,
                       CheckTestCounts *counts)
{
    ASSERT_FALSE(IsAttacked(position, position->king[position->opp], position->side)) << fen;
    GenerateMoves(position, ply);
    CheckSquares squares = {};
    for (int i = 0; i < moveLists[ply].count; i++) {
        const Move move = moveLists[ply].entries[i].move;
        if (!MoveCaptured(move) && !MovePromotion(move))
            continue;
        const int expected = CaptureGivesCheck(position, move);
        EXPECT_EQ(CaptureGivesCheckFrom(position, &squares, move), expected)
            << fen << " " << std::hex << move;
        counts->checks += expected;
        if (expected && !MovePromotion(move) && MoveTo(move) != position->ep)
            counts->fromSquares++;
    }
    if (depth > 0)
        VisitChildren(position, ply,
                      [&] { CompareCheckTests(position, depth - 1, ply + 1, fen, counts); });
}

TEST_F(NodeTest, CaptureCheckFromTheNodesSquaresMatchesTheFullTest)
{
    const struct {
        const char *fen;
        int checks; // checking captures and promotions at the root
    } cases[] = {
        // Uncovered by a knight, a pawn and a king leaving a rook's file, by a
        // bishop with a queen behind the rook; a second piece on the file stops it.
        {"4k3/8/4N3/2p5/8/8/8/K3R3 w - - 0 1", 1},
        {"4k3/8/8/8/3p4/4P3/8/4R1K1 w - - 0 1", 1},
        {"4k3/8/8/8/8/3pK3/8/4R3 w - - 0 1", 1},
        {"4k3/8/4B3/8/2p5/8/4R3/4Q1K1 w - - 0 1", 1},
        {"4k3/4p3/4N3/2p5/8/8/8/K3R3 w - - 0 1", 0},
        // A knight capture that checks twice, Black to move, a rook, a queen and
        // a bishop checking from their target.
        {"4k3/6p1/4N3/8/8/8/8/K3R3 w - - 0 1", 1},
        {"4K3/8/4n3/2P5/8/8/8/k3r3 b - - 0 1", 1},
        {"3k4/8/8/8/8/8/3p4/K2R4 w - - 0 1", 1},
        {"7k/8/8/8/3p4/8/8/K2Q4 w - - 0 1", 1},
        {"7k/8/8/8/3p4/8/8/K1B5 w - - 0 1", 0},
        // A king capture beside the other king (refused later, but a check).
        {"8/8/8/3k4/3p4/4K3/8/8 w - - 0 1", 1},
        // Promotions that check over the square they leave: along a diagonal after
        // a capture, down the file after a push; the knight from its target.
        {"n7/1P6/2k5/8/8/8/8/K7 w - - 0 1", 3},
        {"8/1P6/8/1k6/8/8/8/K7 w - - 0 1", 2},
        // En passant opening a rank over both pawns, uncovering a diagonal,
        // checking with the pawn, and moving along the diagonal it blocks.
        {"8/8/8/R2Pp2k/8/8/8/K7 w - e6 0 1", 1},
        {"7k/8/8/3pP3/8/8/1B6/K7 w - d6 0 1", 1},
        {"8/4k3/8/3pP3/8/8/8/K7 w - d6 0 1", 1},
        {"7k/8/8/4Pp2/8/8/1B6/K7 w - f6 0 1", 0},
    };
    for (const auto &c : cases) {
        Load(c.fen);
        CheckTestCounts counts = {0, 0};
        CompareCheckTests(position, 0, 1, c.fen, &counts);
        EXPECT_EQ(counts.checks, c.checks) << c.fen;
    }
    // The perft file's positions and the trees below them, up to a few
    // thousand positions each.
    CheckTestCounts counts = {0, 0};
    for (const PerftRow &row : ReadPerftRows()) {
        Load(row.fen.c_str());
        int depth = 0;
        while (depth < (int)row.totals.size() && row.totals[depth] <= 100000)
            depth++;
        CompareCheckTests(position, depth, 1, row.fen.c_str(), &counts);
    }
    EXPECT_GT(counts.fromSquares, 1000);
}

// Walks the tree below the position and, at every node in check, compares the
// evasion list with the full list less the moves EvasionRefused refuses.
void CompareEvasionLists(Position *position, int depth, const char *fen, int *checked)
{
    const int ply = 10 + depth;
    if (InCheck(position)) {
        ++*checked;
        const Bitboard evasions = EvasionSquares(position);
        GenerateMoves(position, ply);
        ScoreMoves(ply, 0);
        std::vector<std::pair<Move, int>> expected;
        for (int i = 0; i < moveLists[ply].count; i++) {
            const MoveEntry &e = moveLists[ply].entries[i];
            if (!EvasionRefused(position, e.move, evasions))
                expected.push_back({e.move, e.score});
        }
        std::vector<std::pair<Move, int>> full;
        for (int i = 0; i < moveLists[ply].count; i++)
            full.push_back({moveLists[ply].entries[i].move, moveLists[ply].entries[i].score});
        std::sort(full.begin(), full.end());
        ListEvasions(position, ply, evasions, 0);
        std::vector<std::pair<Move, int>> listed;
        for (int i = 0; i < moveLists[ply].count; i++) {
            const MoveEntry &e = moveLists[ply].entries[i];
            // Every candidate is a move of the full list with its score.
            EXPECT_TRUE(
                std::binary_search(full.begin(), full.end(), std::make_pair(e.move, e.score)))
                << fen;
            if (!EvasionRefused(position, e.move, evasions))
                listed.push_back({e.move, e.score});
        }
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected) << fen;

        // The cursor gives the order of the picks over the full list, with and
        // without a hash move (here the first evasion of the full list).
        for (int withHash = 0; withHash < 2; withHash++) {
            const Move hashMove = withHash && !expected.empty() ? expected[0].first : 0;
            // As the full-width node and as the quiescence node, whose scores
            // hold and whose turn at a tie of 0 skips the picks.
            for (int scoresHold = 0; scoresHold < 2; scoresHold++) {
                GenerateMoves(position, ply);
                const int top = ScoreMoves(ply, hashMove);
                std::vector<Move> picked;
                for (int i = 0, last = -1; i < moveLists[ply].count; i++) {
                    if (last != 0)
                        last = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
                    const Move move = moveLists[ply].entries[i].move;
                    if (!EvasionRefused(position, move, evasions))
                        picked.push_back(move);
                }
                EvasionCursor cursor;
                StartEvasions(&cursor, position, ply, hashMove, scoresHold);
                // Moves the cursor gives need not be legal, MakeMove has the
                // last word, but each is a move of the full list.
                std::vector<Move> given;
                int written = 0;
                while (Move move = NextEvasion(&cursor, position)) {
                    EXPECT_TRUE(std::any_of(full.begin(), full.end(),
                                            [&](const auto &e) { return e.first == move; }))
                        << fen;
                    if (!EvasionRefused(position, move, evasions))
                        given.push_back(move);
                    // As the subtree of a move searched in the full-width
                    // node would, write the history of other quiet moves:
                    // the order must stay that of the node's start.
                    if (!scoresHold)
                        for (const auto &e : full)
                            if (++written % 3 == 0)
                                UpdateHistory(e.first, (2 + written % 7) * ONE_PLY);
                }
                EndEvasions(&cursor);
                EXPECT_EQ(given, picked) << fen << " scores hold " << scoresHold;
            }
        }
    }
    if (depth == 0)
        return;
    GenerateMoves(position, ply);
    VisitChildren(position, ply, [&] { CompareEvasionLists(position, depth - 1, fen, checked); });
}

TEST_F(NodeTest, EvasionsComeInTheOrderOfThePicksOverTheFullList)
{
    for (int i = 0; i < 64 * 16; i++)
        (&ordering.history[0][0])[i] = (i * 37) % 97;
    ordering.killers[10] = M(60, 52, WK);
    const struct {
        const char *fen;
        int depth;
    } cases[] = {
        // By a knight, by a slider with interpositions, doubly, a promotion that
        // blocks or takes the checker, castling rights while in check.
        {"4k3/8/8/8/8/3n4/8/4K2R w K - 0 1", 0},
        {"4k3/4r3/8/8/8/8/1B6/R3K3 w Q - 0 1", 0},
        {"4k3/8/8/1b6/8/3n4/8/4K3 w - - 0 1", 0},
        {"1r2k3/2P5/8/8/8/8/8/1K6 w - - 0 1", 0},
        {"r3k2r/8/8/8/8/8/4Q3/4K3 b kq - 0 1", 0},
        // En passant that answers a double step off its target, from either side,
        // and by a pawn pinned on its file.
        {"8/8/8/3pP3/4K3/8/8/k7 w - d6 0 1", 0},
        {"8/8/8/2Pp4/4K3/8/8/k7 w - d6 0 1", 0},
        {"4r3/8/8/3pP3/4K3/8/8/k7 w - d6 0 1", 0},
        // Trees with many checks of every kind.
        {"3qk3/8/3n1b2/2p5/1N6/8/8/Q2RK3 w - - 0 1", 2},
        {KIWIPETE, 2},
        {"r1b1r1k1/1pq1bp1p/p3pBp1/3pR3/7Q/1PN3P1/P1P2PBP/5RK1 w - - 0 1", 2},
        {"rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P3P/P1P1P3/RNBQKBNR w KQkq e6 0 1", 2},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 2},
        // A set-up with the kings side by side, whose tree takes a king.
        {"8/8/3p4/1Pp5/2P1k3/4K3/8/8 w - c6 0 1", 5},
    };
    // Once with quiet scores that mostly differ, once with all of them 0, so
    // that the cursor turns to the full list at ties.
    for (int round = 0; round < 2; round++) {
        for (const auto &c : cases) {
            Load(c.fen);
            int checked = 0;
            CompareEvasionLists(position, c.depth, c.fen, &checked);
            EXPECT_GT(checked, 0) << c.fen;
        }
        ClearKillersAndHistory();
    }
}

// Random games from the perft file's positions, with a fixed seed; every
// position in check met on the way is compared as above.
TEST_F(NodeTest, EvasionsOfRandomPositionsInCheckComeInTheOrderOfThePicks)
{
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed](int n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (int)((seed >> 33) % (uint64_t)n);
    };
    int checked = 0;
    for (int round = 0; round < 40; round++) {
        for (const PerftRow &row : ReadPerftRows()) {
            Load(row.fen.c_str());
            for (int i = 0; i < 60 && position->fifty < 100; i++) {
                if (InCheck(position))
                    CompareEvasionLists(position, 0, row.fen.c_str(), &checked);
                GenerateMoves(position, 1);
                std::vector<Move> legal;
                for (int k = 0; k < moveLists[1].count; k++) {
                    const Move move = moveLists[1].entries[k].move;
                    if (MakeMove(position, move)) {
                        legal.push_back(move);
                        UnmakeMove(position);
                    }
                }
                if (legal.empty())
                    break;
                // Checks are rare in random play: prefer a checking move.
                Move chosen = legal[next((int)legal.size())];
                for (Move move : legal) {
                    MakeMove(position, move);
                    const bool check = InCheck(position);
                    UnmakeMove(position);
                    if (check && next(2)) {
                        chosen = move;
                        break;
                    }
                }
                ASSERT_TRUE(MakeMove(position, chosen));
            }
        }
        // Quiet scores that differ by round, as a search leaves them.
        for (int i = 0; i < 64 * 16; i++)
            (&ordering.history[0][0])[i] = next(200) * next(2);
    }
    EXPECT_GT(checked, 5000);
}

TEST_F(NodeTest, QuiescenceDeltaPruning)
{
    // White is 300 behind; exd5 wins a pawn without check; exd5+ with check.
    const char *quietCapture = "kr6/p7/8/3p4/4P3/8/8/1N5K w - - 0 1";
    const char *checkingCapture = "1r6/p7/2k5/3p4/4P3/8/8/1N5K w - - 0 1";
    struct {
        const char *fen;
        int alpha;
        int pruned;
    } cases[] = {
        {quietCapture, 0, 1},    // 100 - 300 < 0 - 150
        {quietCapture, -200, 0}, // 100 - 300 < -350 fails
        {checkingCapture, 0, 0},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        ASSERT_EQ(position->material[WHITE] - position->material[BLACK], -300);
        ASSERT_LT(Evaluate(position, -INF_SCORE, INF_SCORE), c.alpha) << "stand pat below alpha";
        Quiescence(position, c.alpha, c.alpha + 100, 1);
        if (c.pruned) {
            EXPECT_EQ(searchStatus.qnodes, 1) << c.fen << " " << c.alpha;
        } else {
            EXPECT_GE(searchStatus.qnodes, 2) << c.fen << " " << c.alpha;
        }
    }

    // The rule alone: promotions and a side in check are never pruned.
    Load(quietCapture);
    Move exd5 = ParseMove(position, "e4d5");
    CheckSquares checks = {};
    EXPECT_EQ(DeltaPrunes(position, exd5, -300, 0, 0, &checks), 1);
    EXPECT_EQ(DeltaPrunes(position, exd5, -300, 0, 1, &checks), 0);
    EXPECT_EQ(DeltaPrunes(position, exd5, -300, -200, 0, &checks), 0);
    EXPECT_EQ(DeltaPrunes(position, exd5, -250, 0, 0, &checks), 0); // -150 is not below -150
    EXPECT_EQ(DeltaPrunes(position, exd5, -251, 0, 0, &checks), 1);
    EXPECT_EQ(DeltaPrunes(position, exd5 | WQ, -300, 0, 0, &checks), 0);
}

} // namespace
