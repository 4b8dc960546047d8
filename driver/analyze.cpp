// The analysis command: iterative deepening without a time limit, one line
// per iteration, never a move.
#include "driver/analyze.h"

#include "search/deepening.h"
#include "search/search.h"

// Analysis's rule: every iteration is printed, none ends the deepening.
static int AnalysisIterationDone(const Position *position, const Iteration &iteration, void *)
{
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    return 0;
}

// Analyses the position until the user stops it or depth 63 is done.
void Analyze(const Position *position)
{
    // Step 1. The search state, on a copy; the limits of a "go" belong to
    // that search. Step 2. The position line, for a person at a console.
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
    Position *copy = BeginSearch(MODE_ANALYSIS, position);
    PrintPositionLine(position);

    // Step 4. Deepen with an aspiration window around the last score; a
    // result outside it repeats the depth with the full window.
    Deepen(copy, {AnalysisIterationDone, nullptr});

    // Step 5. Nothing is announced or played.
    FreePosition(copy);
}
