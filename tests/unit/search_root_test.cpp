// The root search: mate and stalemate at the root, the line and the hash entry
// when every move fails low, the root killer, the root lines, the hash
// generations and the "info currmove" lines.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

// Standard input becomes a pipe that never ends, so polls find nothing.
void QuietInput()
{
    // The write end stays open for the life of the process. If it were closed, a read of
    // descriptor 0 would report end of file instead of finding nothing.
    static int writer = -1;
    // SetUp calls this for every test, and some tests call SetUp again, so only the first
    // successful call makes a pipe.
    if (writer >= 0)
        return;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    // After dup2, descriptor 0 refers to the read end itself, so this second descriptor is no
    // longer needed.
    close(fds[0]);
    writer = fds[1];
}

// Counts by trial: every generated move is made, and only an accepted one is counted and taken
// back. It overwrites moveLists[1] and leaves the position as it found it.
int LegalMoveCount(Position *position)
{
    GenerateMoves(position, 1);
    int legal = 0;
    for (int i = 0; i < moveLists[1].count; i++) {
        if (MakeMove(position, moveLists[1].entries[i].move)) {
            legal++;
            UnmakeMove(position);
        }
    }
    return legal;
}

// The position is made by the member initializer and not in SetUp, so a test may call SetUp again
// halfway to clear the search state while keeping the same position.
struct RootTest : testing::Test {
    Position *position = NewPosition();
    // An analysis has no time limit.
    void SetUp() override
    {
        QuietInput();
        ClearSearchState();
        ResetSearch();
        searchStatus.mode = MODE_ANALYSIS;
        searchStatus.startTime = PlatformMilliseconds();
        // Outside UCI mode the search writes no "info currmove" lines; the last test switches the
        // protocol itself.
        console.protocol = PROTOCOL_CONSOLE;
    }
    void TearDown() override
    {
        FreePosition(position);
        console.protocol = PROTOCOL_UCI;
    }
    void Load(const char *fen) { ASSERT_TRUE(ReadFen(position, fen)) << fen; }
    // Looks up the position as it stands now, so it finds the root's entry only while no move is
    // left made on the board. The result is null when nothing is stored.
    const HashEntry *Stored() { return ProbeHash(position->key); }
};

TEST_F(RootTest, MatedAndStalematedRoots)
{
    Load("R3k3/8/4K3/8/8/8/8/8 b - - 0 1");
    // The rook on a8 gives check and the king on e6 covers the flight squares. The mate is at ply
    // 0, so the score is the full -MATE_SCORE with no distance taken off.
    EXPECT_EQ(SearchRoot(position, -INF_SCORE, INF_SCORE, 3 * ONE_PLY), -MATE_SCORE);
    EXPECT_EQ(searchLines.pvLength[0], 0);
    EXPECT_EQ(searchLines.root[0].length, 0);
    const HashEntry *entry = Stored();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, -MATE_SCORE);
    // With no legal move nothing can raise alpha, so the entry is an upper bound without a move,
    // even though the window was full.
    EXPECT_EQ(entry->bound, BOUND_UPPER);
    EXPECT_EQ(entry->move, 0u);
    EXPECT_EQ(entry->depth, 3 * ONE_PLY);

    // The state is cleared again so that the null entry expected below can't be confused with
    // anything left by the mate.
    SetUp();
    Load("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    EXPECT_EQ(SearchRoot(position, -INF_SCORE, INF_SCORE, 3 * ONE_PLY), 0);
    // Unlike the mate, a stalemate at the root leaves no hash entry; only the returned 0 tells of
    // it.
    EXPECT_EQ(Stored(), nullptr);
}

TEST_F(RootTest, AllMovesFailLow)
{
    Load(START_FEN);
    // No opening move comes near 5000 in two plies, so each one fails low, and the result is alpha
    // itself, not some lower score.
    EXPECT_EQ(SearchRoot(position, 5000, 5001, 2 * ONE_PLY), 5000);
    // The line and the stored move are the first legal move's, searched first.
    ASSERT_GE(searchLines.pvLength[0], 1);
    Move first = searchLines.root[0].moves[0];
    EXPECT_EQ(searchLines.pv[0][0], first);
    const HashEntry *entry = Stored();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->bound, BOUND_UPPER);
    EXPECT_EQ(entry->move, first);
    EXPECT_EQ(entry->score, 5000);
    // Every legal move got a record, each with a bound at or below alpha.
    for (int i = 0; i < 20; i++) {
        EXPECT_GE(searchLines.root[i].length, 1) << i;
        EXPECT_LE(searchLines.root[i].score, 5000) << i;
    }
    // The start position has 20 legal moves, so record 20 is the first unused one. Its zero length
    // is the end mark that loops over the root records rely on.
    EXPECT_EQ(searchLines.root[20].length, 0);
    EXPECT_EQ(searchLines.root[20].score, -INF_SCORE);
}

TEST_F(RootTest, KillerOnlyForAQuietCutoff)
{
    struct {
        const char *fen;
        int quiet;
    } cases[] = {
        {START_FEN, 1},
        // The first move tried is the capture of the queen: no killer.
        {"rnb1kbnr/pppp1ppp/8/4p3/3q4/4P3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", 0},
    };
    for (const auto &c : cases) {
        // Clears the killers and the hash, so that the second case can't see the first one's
        // killer.
        SetUp();
        Load(c.fen);
        // Beta is one point above the lowest score, so whichever legal move is searched first
        // already cuts off.
        int score = SearchRoot(position, -INF_SCORE, -INF_SCORE + 1, 2 * ONE_PLY);
        EXPECT_GE(score, -INF_SCORE + 1);
        Move first = searchLines.root[0].moves[0];
        EXPECT_EQ(searchLines.root[1].length, 0) << "the loop ends at the cut-off";
        EXPECT_EQ(ordering.killers[0], c.quiet ? first : 0u) << c.fen;
        // Checks the premise of the case: the first move is a capture exactly when no killer is
        // expected.
        EXPECT_EQ(MoveCaptured(first) != 0, !c.quiet);
        const HashEntry *entry = Stored();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->bound, BOUND_LOWER);
        EXPECT_EQ(entry->move, first);
    }
}

TEST_F(RootTest, RootLinesAndTheBestLine)
{
    Load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    int score = SearchRoot(position, -INF_SCORE, INF_SCORE, 4 * ONE_PLY);
    int best = -1;
    std::set<Move> seen;
    int filled = 0;
    // Stops at the first empty record, or at the end of the array if every record is filled.
    for (int i = 0; i < ROOT_LINE_COUNT && searchLines.root[i].length; i++) {
        filled++;
        seen.insert(searchLines.root[i].moves[0]);
        // The comparison must be strict. A later move that fails low may carry a bound equal to
        // the best score, and the earlier record is the one whose line became the root's.
        if (best < 0 || searchLines.root[i].score > searchLines.root[best].score)
            best = i;
    }
    EXPECT_EQ(filled, LegalMoveCount(position));
    // The set drops duplicates, so equal sizes mean that no move was recorded twice.
    EXPECT_EQ((int)seen.size(), filled) << "one record per legal move";
    ASSERT_GE(best, 0);
    // Inside the window the best record is the root's line and score.
    EXPECT_EQ(searchLines.root[best].score, score);
    EXPECT_EQ(searchLines.root[best].length, searchLines.pvLength[0]);
    for (int k = 0; k < searchLines.pvLength[0]; k++)
        EXPECT_EQ(searchLines.root[best].moves[k], searchLines.pv[0][k]) << k;
}

TEST_F(RootTest, EveryCallOpensAHashGeneration)
{
    Load(START_FEN);
    // Starts just below the top of the range: the first call takes the age to 255 and the second
    // wraps it to 0.
    mainHash.age = 254;
    SearchRoot(position, -INF_SCORE, INF_SCORE, ONE_PLY);
    EXPECT_EQ(mainHash.age, 255);
    // The entry carries the age of the search that wrote it, so the age must go up before the root
    // is stored.
    EXPECT_EQ(Stored()->age, 255);
    SearchRoot(position, -INF_SCORE, INF_SCORE, ONE_PLY);
    EXPECT_EQ(mainHash.age, 0);
    // The root counts itself as one node and polls nothing.
    SetUp();
    Load("R3k3/8/4K3/8/8/8/8/8 b - - 0 1");
    SearchRoot(position, -INF_SCORE, INF_SCORE, ONE_PLY);
    // A mated root has no moves to search, so the single node counted is the root.
    EXPECT_EQ(searchStatus.nodes, 1);
}

TEST_F(RootTest, CurrentMoveLinesAfterOneSecondInUciMode)
{
    Load(START_FEN);
    // The lines need both UCI mode and more than a second elapsed: 1001 ms gives one line for each
    // of the 20 moves, while 5000 ms outside UCI gives none.
    struct {
        int uci;
        int elapsed;
        int lines;
    } cases[] = {{1, 2000, 20}, {1, 1001, 20}, {1, 0, 0}, {0, 5000, 0}};
    for (const auto &c : cases) {
        console.protocol = c.uci ? PROTOCOL_UCI : PROTOCOL_CONSOLE;
        // Moving the start time back simulates the elapsed time without waiting for it.
        searchStatus.startTime = PlatformMilliseconds() - c.elapsed;
        testing::internal::CaptureStdout();
        SearchRoot(position, -INF_SCORE, INF_SCORE, ONE_PLY);
        std::string text = testing::internal::GetCapturedStdout();
        int lines = 0;
        size_t at = 0;
        while ((at = text.find("info currmove ", at)) != std::string::npos) {
            char move[8];
            int number = 0;
            ASSERT_EQ(
                sscanf(text.c_str() + at, "info currmove %7s currmovenumber %d\n", move, &number),
                2);
            lines++;
            // Numbers count from 1 in search order, so line n must name the move in root record n
            // - 1.
            EXPECT_EQ(number, lines);
            char expected[MOVE_TEXT_SIZE];
            EXPECT_STREQ(move, MoveToText(searchLines.root[lines - 1].moves[0], expected));
            // Steps past the start of this match; otherwise find would return the same line
            // forever.
            at++;
        }
        EXPECT_EQ(lines, c.lines) << c.uci << " " << c.elapsed;
        // back() is undefined on an empty string, so it is called only where lines are expected.
        if (c.lines) {
            EXPECT_EQ(text.back(), '\n');
        }
    }
}

} // namespace
