// Move lists, the order of both generators, and perft counts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "driver/perft.h"
#include "movegen/allmoves.h"
#include "movegen/generate.h"
#include "tests/unit/test_support.h"

namespace
{

// Checks generated move lists against literal expectations, then whole move trees by leaf counts.
// The helpers read a FEN into a position, run a generator into one slot of the shared moveLists
// array and join that slot into text, so a changed order fails as clearly as a missing move. Each
// run overwrites its slot, so results must be read or copied before the next run. The castling,
// tactical and perft tests also make and unmake moves and need the position back unchanged.
const int PLY = 3;

// A scratch position read from FEN, freed by the fixture's owner.
struct Scratch {
    Position *position;
    explicit Scratch(const char *fen) : position(NewPosition())
    {
        // A fatal ASSERT cannot stand in a constructor, because it returns from the function; a
        // bad FEN is recorded and the test body still runs.
        EXPECT_EQ(ReadFen(position, fen), 1) << fen;
    }
    ~Scratch() { FreePosition(position); }
};

// The list of a ply as coordinate texts separated by single blanks.
std::string ListText(int ply)
{
    std::string text;
    char buffer[MOVE_TEXT_SIZE];
    for (int i = 0; i < moveLists[ply].count; i++) {
        if (i > 0)
            text += ' ';
        text += MoveToText(moveLists[ply].entries[i].move, buffer);
    }
    return text;
}

// Returns a copy, so the text outlives the next generator run into the same slot. An empty list
// gives an empty string.
std::string FullList(const Position *position)
{
    GenerateMoves(position, PLY);
    return ListText(PLY);
}

std::string CaptureList(const Position *position)
{
    GenerateCaptures(position, PLY);
    return ListText(PLY);
}

// Squares count from a8 as 0 to h1 as 63, and pawns are taken from the highest number down: h2
// (55) first, a2 (48) last. All double steps precede the single ones. Knight targets descend too,
// g1h3 (47) before g1f3 (45).
TEST(GenerateMoves, StartPositionOrder)
{
    Scratch s("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(FullList(s.position), "h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 h2h3 g2g3 f2f3 e2e3 "
                                    "d2d3 c2c3 b2b3 a2a3 g1h3 g1f3 b1c3 b1a3");
    EXPECT_EQ(CaptureList(s.position), "");
}

TEST(GenerateMoves, BlackAfterE4)
{
    Scratch s("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Playing the move hands the turn to Black, whose list uses the same descending scan and not a
    // mirrored one: h7 (15) leads, a7 (8) closes.
    ASSERT_EQ(MakeMove(s.position, ParseMove(s.position, "e2e4")), 1);
    EXPECT_EQ(FullList(s.position), "h7h5 g7g5 f7f5 e7e5 d7d5 c7c5 b7b5 a7a5 h7h6 g7g6 f7f6 e7e6 "
                                    "d7d6 c7c6 b7b6 a7a6 g8h6 g8f6 b8c6 b8a6");
}

// Each row aims at one rule of the order or one edge of the board.
struct OrderCase {
    const char *name;
    const char *fen;
    const char *full;     // GenerateMoves, or nullptr to skip
    const char *captures; // GenerateCaptures
};

// The first row shows the full order: double steps, single steps, the capture b2c3, four
// promotions, en passant e5d6, then the king. In the full list a slider walks ray by ray, while
// the capture list goes by descending target: the queen row takes e3 (44), d3 (43) and c3 (42)
// before e4 (36). En passant starts toward the h-file for White and toward the a-file for Black.
// Moves into check belong here, such as e1f2 beside the black pawn on e3.
const OrderCase ORDER_CASES[] = {
    {"white pawn groups in order", "4k3/1P6/8/3pP3/8/2n5/PP6/4K3 w - d6 0 1",
     "b2b4 a2a4 b2b3 a2a3 e5e6 b2c3 b7b8q b7b8r b7b8b b7b8n e5d6 e1f1 e1d1 e1f2 e1e2 e1d2",
     "b2c3 b7b8q b7b8r b7b8b b7b8n e5d6"},
    {"black pawn groups in order", "4k3/pp6/2N5/8/3Pp3/8/1p6/4K3 b - d3 0 1",
     "b7b5 a7a5 e4e3 b7b6 a7a6 b7c6 b2b1q b2b1r b2b1b b2b1n e4d3 e8f7 e8e7 e8d7 e8f8 e8d8",
     "b7c6 b2b1q b2b1r b2b1b b2b1n e4d3"},
    {"blocked pawn and blocked double step", "4k3/8/8/8/3n4/4p3/3PP3/4K3 w - - 0 1",
     "d2d3 d2e3 e1f1 e1d1 e1f2", "d2e3"},
    {"white promotions: pushes, toward h, toward a", "1n1rk3/P1P5/8/8/8/8/8/4K3 w - - 0 1",
     "c7c8q c7c8r c7c8b c7c8n a7a8q a7a8r a7a8b a7a8n c7d8q c7d8r c7d8b c7d8n a7b8q a7b8r a7b8b "
     "a7b8n c7b8q c7b8r c7b8b c7b8n e1f1 e1d1 e1f2 e1e2 e1d2",
     "c7c8q c7c8r c7c8b c7c8n a7a8q a7a8r a7a8b a7a8n c7d8q c7d8r c7d8b c7d8n a7b8q a7b8r a7b8b "
     "a7b8n c7b8q c7b8r c7b8b c7b8n"},
    {"black promotions: pushes, toward h, toward a", "4k3/8/8/8/8/8/p1p5/1N1RK3 b - - 0 1", nullptr,
     "c2c1q c2c1r c2c1b c2c1n a2a1q a2a1r a2a1b a2a1n c2d1q c2d1r c2d1b c2d1n a2b1q a2b1r a2b1b "
     "a2b1n c2b1q c2b1r c2b1b c2b1n"},
    {"blocked seventh-rank pawn yields nothing", "4k3/4P3/8/8/8/8/8/K7 w - - 0 1", "a1b1 a1b2 a1a2",
     ""},
    {"h-file pawn does not wrap (white)", "4k3/8/8/8/n6P/8/8/4K3 w - - 0 1", nullptr, ""},
    {"a-file pawn does not wrap (white)", "4k3/8/7n/8/P7/8/8/4K3 w - - 0 1", nullptr, ""},
    {"h-file pawn does not wrap (black)", "4k3/8/8/7p/8/N7/8/4K3 b - - 0 1", nullptr, ""},
    {"a-file pawn does not wrap (black)", "4k3/8/8/p6N/8/8/8/4K3 b - - 0 1", nullptr, ""},
    {"en passant from both sides, white", "4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1", nullptr,
     "d5e6 f5e6"},
    {"en passant from both sides, black", "4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1", nullptr,
     "f4e3 d4e3"},
    {"en passant on the a-file has one candidate", "4k3/8/7P/pP6/8/8/8/4K3 w - a6 0 1", nullptr,
     "b5a6"},
    {"en passant on the h-file has one candidate", "4k3/8/8/8/6pP/p7/8/4K3 b - h3 0 1", nullptr,
     "g4h3"},
    {"en passant square without a capturing pawn", "4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1", nullptr, ""},
    {"en passant square on the wrong rank is ignored", "4k3/8/8/8/8/8/3P4/4K3 w - e3 0 1",
     "d2d4 d2d3 e1f1 e1d1 e1f2 e1e2", ""},
    {"rook rays in order; captures by target square", "3n3k/8/8/8/n2R4/8/8/K7 w - - 0 1",
     "d4e4 d4f4 d4g4 d4h4 d4d5 d4d6 d4d7 d4d8 d4c4 d4b4 d4a4 d4d3 d4d2 d4d1 a1b1 a1b2 a1a2",
     "d4a4 d4d8"},
    {"queen: rook rays then bishop rays", "7k/8/8/2ppp3/2pQp3/2ppp3/8/K7 w - - 0 1",
     "d4e4 d4d5 d4c4 d4d3 d4e5 d4c5 d4c3 d4e3 a1b1 a1b2 a1a2",
     "d4e3 d4d3 d4c3 d4e4 d4c4 d4e5 d4d5 d4c5"},
    {"bishop: own piece blocks, nearer enemy hides farther",
     "6k1/5n2/n3n3/1P6/2B5/8/8/K7 w - - 0 1",
     "b5b6 b5a6 c4d5 c4e6 c4b3 c4a2 c4d3 c4e2 c4f1 a1b1 a1b2 a1a2", "b5a6 c4e6"},
    {"knight, queen and king skip own pieces", "4k3/8/8/8/8/8/3P4/3QKN2 w - - 0 1",
     "d2d4 d2d3 f1h2 f1g3 f1e3 d1c1 d1b1 d1a1 d1e2 d1f3 d1g4 d1h5 d1c2 d1b3 d1a4 e1f2 e1e2", ""},
    {"board without kings", "8/8/8/8/8/8/8/R7 w - - 0 1",
     "a1b1 a1c1 a1d1 a1e1 a1f1 a1g1 a1h1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8", ""},
};

TEST(GenerateMoves, OrderTable)
{
    for (const OrderCase &c : ORDER_CASES) {
        Scratch s(c.fen);
        if (c.full != nullptr) {
            EXPECT_EQ(FullList(s.position), c.full) << c.name;
        }
        EXPECT_EQ(CaptureList(s.position), c.captures) << c.name;
    }
}

// Castling is listed on the flags and free squares alone; MakeMove judges the rest.
TEST(GenerateMoves, CastlingIsListedPseudoLegally)
{
    // Two rows claim castling rights with the king or the rooks missing from their squares; no
    // castling move may appear then. Other rows separate listing from legality: with a rook on d8
    // both moves are listed, but the king would cross d1, so only e1g1 is accepted.
    struct Case {
        const char *name;
        const char *fen;
        const char *castles; // castling moves at the end of the list
        int legal;           // how many of them MakeMove accepts
    } cases[] = {
        {"both sides free", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e1c1", 2},
        {"black both sides", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8 e8c8", 2},
        {"king in check", "4k3/8/8/4r3/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1", 0},
        {"crossing square attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1", 1},
        {"b1 attacked does not matter", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", 1},
        {"b8 occupied blocks long castling", "rn2k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", 1},
        {"rights without the rook", "4k3/8/8/8/8/8/8/4K3 w KQ - 0 1", "", 0},
        {"rights without the king", "4k3/8/8/8/8/8/8/R5KR w KQ - 0 1", "", 0},
    };
    for (const Case &c : cases) {
        Scratch s(c.fen);
        GenerateMoves(s.position, PLY);
        std::string castles;
        int legal = 0;
        char buffer[MOVE_TEXT_SIZE];
        for (int i = 0; i < moveLists[PLY].count; i++) {
            Move m = moveLists[PLY].entries[i].move;
            int piece = MovePiece(m);
            int from = MoveFrom(m), to = MoveTo(m);
            // A king step changes the square number by 1, 7, 8 or 9, so a difference of 2 singles
            // out castling.
            if ((piece != WK && piece != BK) || (to != from + 2 && to != from - 2))
                continue;
            EXPECT_EQ(i >= moveLists[PLY].count - 2, true) << c.name << ": castling not last";
            if (!castles.empty())
                castles += ' ';
            castles += MoveToText(m, buffer);
            // Only accepted moves are unmade, so the loop relies on a refused MakeMove leaving the
            // position as it found it.
            if (MakeMove(s.position, m)) {
                legal++;
                UnmakeMove(s.position);
            }
        }
        EXPECT_EQ(castles, c.castles) << c.name;
        EXPECT_EQ(legal, c.legal) << c.name;
    }
}

TEST(GenerateMoves, CastlingWordsAreCanonical)
{
    Scratch w("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    GenerateMoves(w.position, PLY);
    int n = moveLists[PLY].count;
    EXPECT_EQ(moveLists[PLY].entries[n - 2].move, 0xBFF3EC00u);
    EXPECT_EQ(moveLists[PLY].entries[n - 1].move, 0xB8F3AC00u);
    Scratch b("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    GenerateMoves(b.position, PLY);
    n = moveLists[PLY].count;
    EXPECT_EQ(moveLists[PLY].entries[n - 2].move, 0x87106D00u);
    EXPECT_EQ(moveLists[PLY].entries[n - 1].move, 0x80102D00u);
}

// The capture generator must give exactly the tactical subset of the full one
// (captures, promotions, en passant), whatever the order.
void CompareTacticalSubset(Position *position, int depth, int *positionsSeen)
{
    // Each depth has its own pair of slots, 42 and 52 at depth 2 down to 40 and 50 at depth 0. The
    // loop below still reads the full list after the recursive call, so a shared slot would be
    // overwritten under it.
    const int full = 40 + depth, tactical = 50 + depth;
    GenerateMoves(position, full);
    GenerateCaptures(position, tactical);
    // Multisets ignore order but still notice a move listed twice.
    std::multiset<Move> expected, actual;
    for (int i = 0; i < moveLists[full].count; i++) {
        Move m = moveLists[full].entries[i].move;
        // En passant passes this test through its captured pawn, so it needs no case of its own.
        if (MoveCaptured(m) != NOPIECE || MovePromotion(m) != NOPIECE)
            expected.insert(m);
    }
    for (int i = 0; i < moveLists[tactical].count; i++)
        actual.insert(moveLists[tactical].entries[i].move);
    EXPECT_EQ(actual, expected);
    ++*positionsSeen;
    if (depth == 0)
        return;
    for (int i = 0; i < moveLists[full].count; i++) {
        if (MakeMove(position, moveLists[full].entries[i].move)) {
            CompareTacticalSubset(position, depth - 1, positionsSeen);
            UnmakeMove(position);
        }
    }
}

TEST(GenerateCaptures, TacticalSubsetOfFullGenerator)
{
    const char *fens[] = {
        KIWIPETE,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char *fen : fens) {
        Scratch s(fen);
        int seen = 0;
        CompareTacticalSubset(s.position, 2, &seen);
        // Guards against a walk that hardly branches and so proves little. The fourth position
        // gives 1 + 14 + 191 = 206 positions, leaves included.
        EXPECT_GT(seen, 100) << fen;
    }
}

// The append rule every generator follows: a full list drops the move.
TEST(MoveLists, WriterStopsAtCapacity)
{
    MoveList &list = moveLists[PLY];
    // The writer knows only the next free entry and the end of the buffer, so the list's count has
    // to be derived from the pointer afterwards.
    ListWriter writer = {list.entries, list.entries + MOVE_LIST_CAPACITY};
    for (int i = 0; i < MOVE_LIST_CAPACITY + 40; i++)
        Emit(writer, 52, 36, WP, NOPIECE, NOPIECE);
    list.count = (int32_t)(writer.next - list.entries);
    EXPECT_EQ(moveLists[PLY].count, MOVE_LIST_CAPACITY);
    // The last slot must hold a real move: 52 (e2), 36 (e4) and the white pawn, 2, give 0xD24200.
    EXPECT_EQ(moveLists[PLY].entries[MOVE_LIST_CAPACITY - 1].move, 0xD24200u);
}

// Boards of many queens have more pseudo-legal moves than any game; the lists
// must hold what fits and never write past a buffer (the sanitizer build sees it).
TEST(MoveLists, BoardsOfQueensStayInsideTheBuffer)
{
    struct Case {
        const char *fen;
        // Zero means that no exact number is checked, only the upper bound.
        int expected; // MOVE_LIST_CAPACITY when the real number is larger
    } cases[] = {
        {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K w - - 0 1", 0},
        {"Q1Q1Q1Q1/1Q1Q1Q1Q/Q1Q1Q1Q1/8/8/8/8/k6K w - - 0 1", 0},
        {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 218},
        {"Q6Q/1Q4Q1/2Q2Q2/8/8/2Q2Q2/1Q4Q1/Q3K2Q w - - 0 1", 149},
        // 280 pseudo-legal moves: the list keeps the first MOVE_LIST_CAPACITY.
        {"QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQQQK w - - 0 1", MOVE_LIST_CAPACITY},
        {"1QQ1Q1Q1/Q6Q/3Q3Q/Q6Q/Q2Q3Q/Q4Q1Q/Q3Q3/kQQ3QK w - - 0 1", MOVE_LIST_CAPACITY},
    };
    for (const Case &c : cases) {
        Scratch s(c.fen);
        for (int ply = 0; ply < MOVE_LIST_COUNT; ply++) {
            GenerateMoves(s.position, ply);
            EXPECT_LE(moveLists[ply].count, MOVE_LIST_CAPACITY);
            if (c.expected != 0) {
                EXPECT_EQ(moveLists[ply].count, c.expected) << c.fen;
            }
            GenerateCaptures(s.position, ply);
            EXPECT_LE(moveLists[ply].count, MOVE_LIST_CAPACITY);
        }
    }
}

// A side whose pieces cannot give more moves than a list holds is written
// without a test of the list's end; the list must be the one the dropping
// writer gives, move for move. The boards here come near that bound: many
// queens, promotions with captures on both sides, every piece free to move.
TEST(MoveLists, ListsWithoutTheEndTestAreTheDroppingWritersLists)
{
    const char *fens[] = {
        "Q6Q/8/2Q2Q2/8/8/2Q2Q2/7k/Q3K2Q w - - 0 1",
        "QQQQQQQQ/8/8/8/8/8/7k/4K3 w - - 0 1",
        "1r1q1r1n/PPPPPPPP/8/8/8/8/8/k3K3 w - - 0 1",
        "k7/8/8/8/8/8/pppppppp/R1N1QB1K b - - 0 1",
        "R2Q1B1R/8/2N2N2/8/3QB3/8/PPPP1PPP/4K2k w - - 0 1",
        KIWIPETE,
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
        "QQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/kQQQQQQK w - - 0 1",
    };
    static MoveEntry entries[MOVE_LIST_CAPACITY];
    for (const char *fen : fens) {
        Scratch s(fen);
        GenerateMoves(s.position, PLY);
        ListWriter writer = {entries, entries + MOVE_LIST_CAPACITY};
        GenerateMovesTo(writer, s.position);
        const int count = (int)(writer.next - entries);
        ASSERT_EQ(moveLists[PLY].count, count) << fen;
        EXPECT_GT(count, 40) << fen;
        for (int i = 0; i < count; i++)
            EXPECT_EQ(moveLists[PLY].entries[i].move, entries[i].move) << fen << " move " << i;
    }
}

// The count of one depth, and the position left exactly as it was.
void CheckPerft(const PerftRow &row, int depth, uint64_t nodes)
{
    Scratch s(row.fen.c_str());
    char before[FEN_BUFFER_SIZE], after[FEN_BUFFER_SIZE];
    WriteFen(s.position, before);
    uint64_t key = s.position->key;
    EXPECT_EQ(PerftCount(s.position, depth), nodes) << row.name << " depth " << depth;
    EXPECT_STREQ(WriteFen(s.position, after), before) << row.name;
    EXPECT_EQ(s.position->key, key) << row.name;
    // Nothing may be left on the undo stack: each move made during the count has been taken back.
    EXPECT_EQ(s.position->undoCount, 0) << row.name;
}

// Every total of the perft file small enough to count here: the well-known positions and the
// small trees aimed at one fault each, a mated side's zeros among them.
TEST(Perft, FileTotals)
{
    // totals[0] belongs to depth 1, hence the index depth - 1. Totals above the limit are skipped
    // one by one, so the shallower depths of a large row are still counted.
    for (const PerftRow &row : ReadPerftRows())
        for (int depth = 1; depth <= (int)row.totals.size(); depth++)
            if (row.totals[depth - 1] <= UNIT_PERFT_LEAVES)
                CheckPerft(row, depth, row.totals[depth - 1]);
}

// With no moves to make, the position itself is the single leaf, even where the side to move is
// mated and depth 1 counts 0.
TEST(Perft, DepthZeroIsOneLeaf)
{
    for (const PerftRow &row : ReadPerftRows())
        CheckPerft(row, 0, 1);
}

} // namespace
