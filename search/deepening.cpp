// Iterative deepening with an aspiration window.
#include "search/deepening.h"

#include "search/control.h"
#include "search/hashline.h"
#include "search/multipv.h"
#include "search/root.h"
#include "search/search.h"

// Half the width of the aspiration window around the last score.
const int ASPIRATION = 50;

// The best line is the principal variation of the root, continued from the
// hash where a cut-off ended it.
static void KeepBestLine(Position *position, int depth)
{
    const int length = searchLines.pvLength[0];
    for (int k = 0; k < length; k++)
        searchLines.best[k] = searchLines.pv[0][k];
    searchLines.bestLength = ExtendLineFromHash(position, searchLines.best, length, depth);
}

// A score outside the window repeats the depth with the full window. No sound
// score fails the full window, but the evaluation of an impossible board
// (dozens of queens) can reach its bounds; repeating such a depth would never
// end, so the search deepens instead.
void Deepen(Position *position, const DeepeningRule &rule)
{
    int depth = 1;
    int alpha = -INF_SCORE;
    int beta = INF_SCORE;
    for (;;) {
        // Step 1. One iteration; an interrupted one is not judged.
        int lines = LinesWanted(position);
        multiLines.count = 0;
        int score = SearchRoot(position, alpha, beta, depth * ONE_PLY);
        if (searchStatus.stop)
            break;

        // Step 2. A score above alpha, inside the window or a fail high, gives the best line.
        Iteration iteration;
        iteration.depth = depth;
        iteration.score = score;
        iteration.inside = score > alpha && score < beta;
        iteration.settled = alpha <= -INF_SCORE && beta >= INF_SCORE;
        if (score > alpha)
            KeepBestLine(position, depth);

        // Step 2a. Several lines: the later ones only once the first is
        // decided (a fail shows the first line alone, as a bound), and the
        // best of them sets the next window.
        if (lines > 0) {
            int decided = iteration.inside || iteration.settled;
            int bound = score >= beta ? LINE_LOWER : score <= alpha ? LINE_UPPER : LINE_EXACT;
            if (!SearchLowerLines(position, depth, decided ? lines : 1, score, bound))
                break;
            if (decided)
                iteration.score = score = multiLines.lines[0].score;
        }

        // Step 3. The next window, and the next depth.
        int next = depth + 1;
        if (iteration.inside) {
            iteration.marker = "";
            alpha = score - ASPIRATION;
            beta = score + ASPIRATION;
        } else {
            iteration.marker = score >= beta ? "!" : "?";
            if (!iteration.settled)
                next = depth;
            alpha = -INF_SCORE;
            beta = INF_SCORE;
        }
        iteration.confirmedDepth = next - 1;
        iteration.holds = alpha < score && score < beta;

        // Step 4. The mode's rule, then the deepest iteration there is room for.
        if (rule.iterationDone(position, iteration, rule.context))
            break;
        depth = next;
        if (depth >= MAX_PLY)
            break;
    }
}
