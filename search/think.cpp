// Think: iterative deepening with an aspiration window, then the move.
#include "board/fen.h"
#include "board/makemove.h"
#include "io/console.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/timecontrol.h"

SearchLines searchLines;
int32_t iterationDepth;

// Half the width of the aspiration window around the last score.
const int ASPIRATION = 50;

// Forgets everything earlier searches left behind: the main hash and its
// generation, the pawn hash, killers and history. A search that follows is
// then exactly repeatable.
void ClearSearchState()
{
    ClearHashTables();
    ClearKillersAndHistory();
}

// No line of an earlier search: every root line empty and unprinted.
void ClearSearchLines()
{
    for (RootLine &line : searchLines.root) {
        line.length = 0;
        line.score = -INF_SCORE;
        line.printed = 0;
    }
    searchLines.bestLength = 0;
}

// The smaller non-zero of the depth limits of this search, or 0 for none.
static int DepthLimit()
{
    int limit = searchLimits.depth;
    if (searchLimits.xboardDepth > 0 && (limit <= 0 || searchLimits.xboardDepth < limit))
        limit = searchLimits.xboardDepth;
    return limit > 0 ? limit : 0;
}

// The first legal move in generation order, or 0: what a search stopped
// before its first iteration ended answers with.
static Move FirstLegalMove(Position *position)
{
    GenerateMoves(position, 0);
    for (int i = 0; i < moveLists[0].count; i++) {
        Move move = moveLists[0].entries[i].move;
        if (MakeMove(position, move)) {
            UnmakeMove(position);
            return move;
        }
    }
    return 0;
}

Position *BeginSearch(SearchMode mode, const Position *position)
{
    searchStatus.mode = mode;
    searchStatus.stop = STOP_NONE;
    searchStatus.nodes = 0;
    searchStatus.qnodes = 0;
    searchStatus.startTime = PlatformMilliseconds();
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    ClearKillersAndHistory();
    searchLines.bestLength = 0;
    return copy;
}

void PrintPositionLine(const Position *position)
{
    if (console.uci)
        return;
    char fen[FEN_BUFFER_SIZE];
    Print("\n");
    Print("%s", WriteFen(position, fen));
    Print("\n\n");
}

SearchResult Think(const Position *position)
{
    // Step 1. A fresh search on a private copy.
    Position *copy = BeginSearch(MODE_THINK, position);
    PrintPositionLine(position);

    // Step 2. Iterate, repeating a depth with the full window when it fails
    // outside the aspiration window.
    int depthLimit = DepthLimit();
    iterationDepth = 1;
    int alpha = -INF_SCORE;
    int beta = INF_SCORE;
    Move bestMove = 0;
    for (;;) {
        int depth = iterationDepth;
        int e = SearchRoot(copy, alpha, beta, depth * ONE_PLY);
        if (searchStatus.stop)
            break;
        const char *marker = "";
        int inside = 0;
        // No sound score fails the full window, but the evaluation of an impossible board
        // (dozens of queens) can reach its bounds; repeating such a depth would never end.
        int settled = alpha <= -INF_SCORE && beta >= INF_SCORE;
        if (e <= alpha) {
            marker = "?";
            if (!settled)
                iterationDepth--;
            alpha = -INF_SCORE;
            beta = INF_SCORE;
        } else {
            searchLines.bestLength = searchLines.pvLength[0];
            for (int k = 0; k < searchLines.bestLength; k++)
                searchLines.best[k] = searchLines.pv[0][k];
            if (e >= beta) {
                marker = "!";
                if (!settled)
                    iterationDepth--;
                alpha = -INF_SCORE;
                beta = INF_SCORE;
            } else {
                inside = 1;
                alpha = e - ASPIRATION;
                beta = e + ASPIRATION;
                if (PlatformMilliseconds() - searchStatus.startTime >= timeControl.soft)
                    StopSearch(STOP_ANSWER);
            }
        }
        if (settled && !inside &&
            PlatformMilliseconds() - searchStatus.startTime >= timeControl.soft)
            StopSearch(STOP_ANSWER);
        PrintSearchInfo(copy, depth, e, marker);
        bestMove = searchLines.bestLength >= 1 ? searchLines.best[0] : 0;
        iterationDepth++;
        if (iterationDepth >= MAX_PLY)
            break;
        if ((inside || settled) && depthLimit && depth >= depthLimit)
            break;
    }

    // Step 3. Unless abandoned, a search stopped before its first iteration
    // ended answers with the first legal move.
    SearchResult result = {bestMove, searchStatus.stop};
    if (result.stop != STOP_ABANDON && result.move == 0)
        result.move = FirstLegalMove(copy);
    FreePosition(copy);
    return result;
}
