// Regression cases of the search output found by the bad-input tests and the fuzzers.
#include <gtest/gtest.h>

#include <climits>

#include "board/fen.h"
#include "io/console.h"
#include "search/control.h"
#include "search/search.h"

// A MultiPV far beyond the number of root lines (setoption clamps 2^31 to INT_MAX) once counted
// on past the last line for ever: the report must end after the lines there are.
TEST(RegressOutput, HugeMultiPvPrintsEveryLineOnce)
{
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 1);
    ResetSearch();
    searchStatus.mode = MODE_ANALYSIS;
    SearchRoot(position, -INF_SCORE, INF_SCORE, ONE_PLY);
    int lines = 0;
    for (int i = 0; i < ROOT_LINE_COUNT; i++)
        lines += searchLines.root[i].length > 0;
    EXPECT_GT(lines, 10);
    for (int value : {INT_MAX, ROOT_LINE_COUNT + 1, 0, -5, INT_MIN}) {
        searchLimits.multiPV = value;
        PrintSearchInfo(position, 1, 0, ""); // returns, whatever the value
        int printed = 0;
        for (int i = 0; i < ROOT_LINE_COUNT; i++)
            printed += searchLines.root[i].printed;
        EXPECT_EQ(printed, value > 0 ? lines : 0) << "MultiPV " << value;
    }
    ResetSearch();
    FreePosition(position);
}
