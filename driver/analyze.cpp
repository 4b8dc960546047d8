// The analysis command: iterative deepening without a time limit, one line
// per iteration, never a move.
#include "driver/analyze.h"

#include <cstring>

#include "io/console.h"
#include "search/ordering.h"
#include "search/search.h"

// Analyses the position until the user stops it or depth 63 is done.
void Analyze(const Position *position)
{
    // Step 1. The search state, on a copy; the limits of a "go" belong to
    // that search. Step 2. The position line, for a person at a console.
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
    Position *copy = BeginSearch(MODE_ANALYSIS, position);
    PrintPositionLine(position);

    // Step 4. Deepen with an aspiration window of 50 around the last score;
    // a result outside it repeats the depth with the full window.
    iterationDepth = 1;
    int alpha = -INF_SCORE;
    int beta = INF_SCORE;
    while (1) {
        int score = SearchRoot(copy, alpha, beta, iterationDepth * ONE_PLY);
        if (searchStatus.stop != 0)
            break;
        if (score > alpha) {
            searchLines.bestLength = searchLines.pvLength[0];
            memcpy(searchLines.best, searchLines.pv[0], sizeof(Move) * PV_SIZE);
        }
        if (score > alpha && score < beta) {
            PrintSearchInfo(copy, iterationDepth, score, "");
            alpha = score - 50;
            beta = score + 50;
            iterationDepth++;
        } else {
            PrintSearchInfo(copy, iterationDepth, score, score >= beta ? "!" : "?");
            // The full window cannot fail; should it, deepen all the same so
            // that an analysis without a clock still ends.
            if (alpha == -INF_SCORE && beta == INF_SCORE)
                iterationDepth++;
            alpha = -INF_SCORE;
            beta = INF_SCORE;
        }
        if (iterationDepth >= MAX_PLY)
            break;
    }

    // Step 5. Nothing is announced or played.
    FreePosition(copy);
}
