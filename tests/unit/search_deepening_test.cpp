// The deepening loop: what every iteration tells a mode's rule, the repeat of a
// failed depth, and the ends by the rule and by a stop.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <vector>

#include "board/fen.h"
#include "io/console.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

// The mate in three is found inside a window around a normal score: a fail high.
const char *MATE = "r1bk3r/pppq1ppp/5n2/4N1N1/2Bp4/Bn6/P4PPP/4R1K1 w - - 0 1";

struct Recorder {
    std::vector<Iteration> seen;
    int stopAfter;  // the number of iterations after which the rule ends the deepening
    Move firstMove; // the best line's first move at the last call
};

int Record(const Position *, const Iteration &iteration, void *context)
{
    Recorder &recorder = *(Recorder *)context;
    recorder.seen.push_back(iteration);
    recorder.firstMove = searchLines.bestLength > 0 ? searchLines.best[0] : 0;
    return (int)recorder.seen.size() >= recorder.stopAfter;
}

struct DeepeningTest : testing::Test {
    Position *position = NewPosition();
    void SetUp() override
    {
        FeedInput("");
        ClearSearchState();
        ResetSearch();
    }
    void TearDown() override
    {
        FreePosition(position);
        ResetSearch();
    }
    // Deepens as an analysis (no time limit) until the rule has seen count iterations.
    Recorder Run(const char *fen, int count)
    {
        EXPECT_TRUE(ReadFen(position, fen));
        Position *copy = BeginSearch(MODE_ANALYSIS, position);
        Recorder recorder = {{}, count, 0};
        Deepen(copy, {Record, &recorder});
        FreePosition(copy);
        return recorder;
    }
};

TEST_F(DeepeningTest, FailedDepthIsRepeatedWithTheFullWindow)
{
    Recorder r = Run(MATE, 8);
    ASSERT_EQ(r.seen.size(), 8u);
    EXPECT_EQ(r.seen[0].depth, 1);
    EXPECT_TRUE(r.seen[0].settled) << "depth 1 searches the full window";
    int fails = 0;
    for (size_t i = 0; i < r.seen.size(); i++) {
        const Iteration &it = r.seen[i];
        EXPECT_EQ(it.inside, it.marker[0] == '\0') << i;
        if (it.inside) {
            EXPECT_EQ(it.confirmedDepth, it.depth) << i;
            EXPECT_TRUE(it.holds) << i;
            if (i + 1 < r.seen.size()) {
                EXPECT_EQ(r.seen[i + 1].depth, it.depth + 1) << i;
            }
            continue;
        }
        // A fail outside the full window: the same depth again, with the full window,
        // which holds the score.
        fails++;
        ASSERT_FALSE(it.settled) << i;
        EXPECT_EQ(it.confirmedDepth, it.depth - 1) << i;
        EXPECT_TRUE(it.holds) << i;
        ASSERT_LT(i + 1, r.seen.size());
        EXPECT_EQ(r.seen[i + 1].depth, it.depth) << i;
        EXPECT_TRUE(r.seen[i + 1].settled) << i;
    }
    EXPECT_GE(fails, 1);
    EXPECT_GT(r.seen.back().score, MATE_THRESHOLD);
    EXPECT_NE(r.firstMove, 0u) << "the best line is kept before the rule is called";
}

TEST_F(DeepeningTest, EndsByTheRuleByAStopOrAtTheLastDepth)
{
    // The rule's 1 ends it at once.
    EXPECT_EQ(Run(START_FEN, 1).seen.size(), 1u);

    // A stop read at the first poll ends it.
    FeedInput("exit\n");
    Run(START_FEN, 1000);
    EXPECT_EQ(searchStatus.stop, STOP_ABANDON);
    EXPECT_LT(searchStatus.nodes + searchStatus.qnodes, 2048);

    // Bare kings: every iteration ends at once, and the last is of depth MAX_PLY - 1.
    FeedInput("");
    Recorder all = Run("8/8/8/8/8/8/k7/7K w - - 0 1", 1000);
    ASSERT_EQ(all.seen.size(), (size_t)MAX_PLY - 1);
    EXPECT_EQ(all.seen.back().depth, MAX_PLY - 1);
}

} // namespace
