// Regression cases of the search output found by the bad-input tests and the fuzzers.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <climits>
#include <string>

#include "board/fen.h"
#include "io/console.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/output.h"
#include "search/search.h"
#include "search/think.h"

namespace
{

// Prints the first iteration and ends the deepening.
int PrintFirst(const Position *position, const Iteration &iteration, void *)
{
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    return 1;
}

} // namespace

// A MultiPV far beyond the number of root lines (setoption clamps 2^31 to INT_MAX) once counted
// on past the last line for ever: the report must end after the lines there are, each once,
// and a MultiPV of 0 or less prints no line.
TEST(RegressOutput, HugeMultiPvPrintsEveryLineOnce)
{
    FeedInput("");
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 1);
    console.uci = 1;
    for (int value : {INT_MAX, ROOT_LINE_COUNT + 1, 0, -5, INT_MIN}) {
        ResetSearch();
        ClearSearchLines();
        searchLimits.multiPV = value;
        Position *copy = BeginSearch(MODE_ANALYSIS, position);
        testing::internal::CaptureStdout();
        Deepen(copy, {PrintFirst, nullptr});
        std::string text = testing::internal::GetCapturedStdout();
        FreePosition(copy);
        int lines = 0;
        for (size_t at = 0; (at = text.find("info multipv ", at)) != std::string::npos; at++) {
            lines++;
            EXPECT_EQ(text.compare(at, 13 + std::to_string(lines).size() + 1,
                                   "info multipv " + std::to_string(lines) + " "),
                      0)
                << text;
        }
        EXPECT_EQ(lines, value > 0 ? 15 : 0) << "MultiPV " << value;
    }
    ResetSearch();
    ClearSearchLines();
    FreePosition(position);
}
