// Multi-line iterations: the root search without the moves of the lines above,
// the lines of each depth (their number, first moves, ranking, bounds and
// length) and the best line that follows the first of them.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <map>
#include <set>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "io/console.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/hash.h"
#include "search/multipv.h"
#include "search/root.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

// White mates at once with Rd8 and with nothing else.
const char *MATE_IN_ONE = "6k1/5ppp/8/8/8/8/8/K2R4 w - - 0 1";
// The mate in three is found inside a window around a normal score: a fail high.
const char *FAIL_HIGH = "r1bk3r/pppq1ppp/5n2/4N1N1/2Bp4/Bn6/P4PPP/4R1K1 w - - 0 1";

struct Seen {
    int depth;
    const char *marker;
    MultiLines lines;
    Move best[PV_SIZE];
    int bestLength;
};

struct Recorder {
    std::vector<Seen> seen;
    int depth; // the deepening ends after an iteration of this depth inside its window
};

int Record(const Position *, const Iteration &iteration, void *context)
{
    Recorder &recorder = *(Recorder *)context;
    Seen s = {iteration.depth, iteration.marker, multiLines, {}, searchLines.bestLength};
    for (int k = 0; k < searchLines.bestLength; k++)
        s.best[k] = searchLines.best[k];
    recorder.seen.push_back(s);
    return iteration.depth >= recorder.depth && iteration.inside;
}

struct MultiPvTest : testing::Test {
    Position *position = NewPosition();
    void SetUp() override
    {
        FeedInput("");
        ClearSearchState();
        ResetSearch();
        ClearSearchLines();
        console.protocol = PROTOCOL_UCI;
    }
    void TearDown() override
    {
        FreePosition(position);
        ResetSearch();
        ClearSearchLines();
    }
    // An analysis of the position with MultiPV lines up to the depth.
    Recorder Run(const char *fen, int lines, int depth)
    {
        EXPECT_TRUE(ReadFen(position, fen)) << fen;
        searchLimits.multiPV = lines;
        Position *copy = BeginSearch(MODE_ANALYSIS, position);
        Recorder recorder = {{}, depth};
        Deepen(copy, {Record, &recorder});
        FreePosition(copy);
        return recorder;
    }
    Move Parse(const char *text) { return ParseMove(position, text); }
};

TEST_F(MultiPvTest, RootSearchLeavesOutTheExcludedMoves)
{
    ASSERT_TRUE(ReadFen(position, MATE_IN_ONE));
    searchStatus.mode = MODE_ANALYSIS;
    EXPECT_EQ(SearchRoot(position, -INF_SCORE, INF_SCORE, 3 * ONE_PLY), MATE_SCORE - 1);
    Move mate = searchLines.pv[0][0];
    EXPECT_EQ(mate, Parse("d1d8"));
    int age = mainHash.age;

    // Without the mating move: a score of material, another move, and neither a new
    // generation nor the root's entry replaced by the lesser result.
    int score = SearchRootExcluding(position, -INF_SCORE, INF_SCORE, 3 * ONE_PLY, &mate, 1);
    EXPECT_LT(score, MATE_THRESHOLD);
    EXPECT_GT(score, 0);
    ASSERT_GE(searchLines.pvLength[0], 1);
    EXPECT_NE(searchLines.pv[0][0], mate);
    EXPECT_EQ(mainHash.age, age);
    const HashEntry *entry = ProbeHash(position->key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->move, mate);
    EXPECT_EQ(entry->score, MATE_SCORE - 1);
}

TEST_F(MultiPvTest, LinesOfEveryDepth)
{
    struct {
        const char *fen;
        int multiPV, depth, lines;
    } cases[] = {
        {START_FEN, 3, 6, 3},
        {MATE_IN_ONE, 3, 5, 3},
        {"7k/8/8/8/8/8/6q1/7K w - - 0 1", 3, 5, 1},            // one legal move: one line
        {"7k/8/8/8/8/3q4/8/K7 w - - 0 1", 5, 4, 2},            // two legal moves
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 2000000000, 2, 15}, // a huge MultiPV: every move
    };
    for (const auto &c : cases) {
        SetUp();
        Recorder r = Run(c.fen, c.multiPV, c.depth);
        ASSERT_FALSE(r.seen.empty()) << c.fen;
        for (const Seen &s : r.seen) {
            const MultiLines &m = s.lines;
            if (s.marker[0]) {
                EXPECT_EQ(m.count, 1) << c.fen << " a fail shows its first line alone";
                continue;
            }
            ASSERT_EQ(m.count, c.lines) << c.fen << " depth " << s.depth;
            std::set<Move> first;
            for (int k = 0; k < m.count; k++) {
                const PvLine &line = m.lines[k];
                EXPECT_EQ(line.bound, LINE_EXACT) << c.fen << " " << k;
                ASSERT_GE(line.length, 1) << c.fen << " " << k;
                first.insert(line.moves[0]);
                if (k > 0) {
                    EXPECT_LE(line.score, m.lines[k - 1].score) << c.fen << " " << k;
                }
                // A line is as long as the depth unless it ends the game.
                if (c.fen == START_FEN) {
                    EXPECT_GE(line.length, s.depth) << k << " at depth " << s.depth;
                }
            }
            EXPECT_EQ((int)first.size(), m.count) << c.fen << " different first moves";
            // The best line is the first line.
            ASSERT_EQ(s.bestLength, m.lines[0].length);
            for (int k = 0; k < s.bestLength; k++)
                EXPECT_EQ(s.best[k], m.lines[0].moves[k]);
        }
        if (c.fen == MATE_IN_ONE) {
            const MultiLines &m = r.seen.back().lines;
            EXPECT_EQ(m.lines[0].score, MATE_SCORE - 1);
            EXPECT_EQ(m.lines[0].length, 1);
            EXPECT_LT(m.lines[1].score, MATE_THRESHOLD);
            EXPECT_LT(m.lines[2].score, MATE_THRESHOLD);
        }
    }
}

TEST_F(MultiPvTest, EqualScoresKeepTheOrderTheyWereFoundIn)
{
    // Each rook mates at once: every line that mates has the same score.
    const char *threeMates = "6k1/5ppp/8/8/8/8/8/KRRR4 w - - 0 1";
    std::map<int, std::vector<Move>> widest; // the first moves of each depth with three lines
    for (int lines = 3; lines >= 1; lines--) {
        SetUp();
        Recorder r = Run(threeMates, lines, 4);
        ASSERT_FALSE(r.seen.empty()) << lines;
        for (const Seen &s : r.seen) {
            if (s.marker[0])
                continue;
            ASSERT_GE(s.bestLength, 1) << lines << " lines, depth " << s.depth;
            std::vector<Move> first = {s.best[0]};
            if (lines > 1) {
                ASSERT_EQ(s.lines.count, lines) << "depth " << s.depth;
                first.clear();
                for (int k = 0; k < lines; k++) {
                    EXPECT_EQ(s.lines.lines[k].score, MATE_SCORE - 1) << k;
                    first.push_back(s.lines.lines[k].moves[0]);
                }
                EXPECT_EQ(s.best[0], first[0]);
            }
            // Fewer lines are the first of more lines, in their order; one line is the answer
            // of an analysis without MultiPV.
            if (lines == 3) {
                widest[s.depth] = first;
                continue;
            }
            ASSERT_EQ(widest[s.depth].size(), 3u) << "depth " << s.depth;
            EXPECT_EQ(first,
                      std::vector<Move>(widest[s.depth].begin(), widest[s.depth].begin() + lines))
                << lines << " lines, depth " << s.depth;
        }
    }
}

TEST_F(MultiPvTest, AFailShowsTheFirstLineAsABoundThenTheDepthAgain)
{
    Recorder r = Run(FAIL_HIGH, 2, 7);
    int fails = 0;
    for (size_t i = 0; i < r.seen.size(); i++) {
        const Seen &s = r.seen[i];
        if (s.marker[0] != '!')
            continue;
        fails++;
        EXPECT_EQ(s.lines.count, 1);
        EXPECT_EQ(s.lines.lines[0].bound, LINE_LOWER);
        ASSERT_LT(i + 1, r.seen.size());
        EXPECT_EQ(r.seen[i + 1].depth, s.depth);
        EXPECT_EQ(r.seen[i + 1].lines.count, 2);
        EXPECT_EQ(r.seen[i + 1].lines.lines[0].moves[0], s.lines.lines[0].moves[0]);
    }
    EXPECT_GE(fails, 1);
}

TEST_F(MultiPvTest, OneLineOutsideUciAndForMultiPvOne)
{
    for (int uci : {0, 1}) {
        SetUp();
        console.protocol = uci ? PROTOCOL_UCI : PROTOCOL_CONSOLE;
        Recorder r = Run(START_FEN, uci ? 1 : 3, 4);
        for (const Seen &s : r.seen)
            EXPECT_EQ(s.lines.count, 0) << uci << " depth " << s.depth;
    }
}

} // namespace
