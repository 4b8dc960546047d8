// The analysis command: iterative deepening without a time limit, one line
// per iteration, never a move; the analysis follows the game.
#include "driver/analyze.h"

#include "driver/game.h"
#include "io/console.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/output.h"
#include "search/think.h"

// Analysis's rule: every iteration is printed, none ends the deepening.
static int AnalysisIterationDone(const Position *position, const Iteration &iteration, void *)
{
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    return 0;
}

// Analyses the game position until the user stops it; a change of the game
// read by the poll abandons the search and the analysis begins again on the
// new position. Outside xboard mode an analysis that has run out of depths
// (a mated position, depth 63) ends by itself; xboard's analysis mode lasts
// until "exit", so there it waits for the next line.
void Analyze()
{
    do {
        // Step 1. The search state, on a copy; the limits of a "go" belong to
        // that search. Step 2. The position line, for a person at a console.
        searchLimits.depth = 0;
        searchLimits.nodes = 0;
        Position *copy = BeginSearch(MODE_ANALYSIS, game.position);
        PrintPositionLine(game.position);

        // Step 3. Deepen with an aspiration window around the last score; a
        // result outside it repeats the depth with the full window.
        Deepen(copy, {AnalysisIterationDone, nullptr});
        FreePosition(copy);

        // Step 4. Nothing is announced or played.
        if (searchStatus.stop == STOP_NONE && console.protocol == PROTOCOL_XBOARD)
            WaitForStop();
    } while (searchStatus.stop == STOP_RESTART);
}
