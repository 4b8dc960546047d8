// Multi-line analysis: the later lines of a depth and their ranking.
#include "search/multipv.h"

#include "board/makemove.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/hashline.h"
#include "search/root.h"
#include "search/tablebase.h"

MultiLines multiLines;

int LinesWanted(Position *position)
{
    if (console.protocol != PROTOCOL_UCI || searchLimits.multiPV <= 1)
        return 0;
    GenerateMoves(position, 0);
    int legal = 0;
    for (int i = 0; i < moveLists[0].count; i++) {
        const Move move = moveLists[0].entries[i].move;
        if (RootMoveKept(move) && MakeMove(position, move)) {
            UnmakeMove(position);
            legal++;
        }
    }
    int wanted = searchLimits.multiPV < ROOT_LINE_COUNT ? searchLimits.multiPV : ROOT_LINE_COUNT;
    return legal < wanted ? legal : wanted;
}

static void SetLine(PvLine &line, const Move *moves, int length, int score, int bound)
{
    for (int k = 0; k < length; k++)
        line.moves[k] = moves[k];
    line.length = length;
    line.score = score;
    line.bound = bound;
}

// Best first; equal scores keep the order they were searched in.
static void RankLines()
{
    for (int i = 1; i < multiLines.count; i++) {
        PvLine line = multiLines.lines[i];
        int j = i;
        for (; j > 0 && multiLines.lines[j - 1].score < line.score; j--)
            multiLines.lines[j] = multiLines.lines[j - 1];
        multiLines.lines[j] = line;
    }
}

int SearchLowerLines(Position *position, int depth, int count, int score, int bound)
{
    // Step 1. The first line: the best line, or the root's after a fail low of
    // the first depth searched.
    if (searchLines.bestLength > 0)
        SetLine(multiLines.lines[0], searchLines.best, searchLines.bestLength, score, bound);
    else
        SetLine(multiLines.lines[0], searchLines.pv[0], searchLines.pvLength[0], score, bound);

    // Step 2. Each later line leaves out the first moves of those above it.
    Move excluded[ROOT_LINE_COUNT];
    for (int k = 1; k < count; k++) {
        excluded[k - 1] = multiLines.lines[k - 1].moves[0];
        int v = SearchRootExcluding(position, -INF_SCORE, INF_SCORE, depth * ONE_PLY, excluded, k);
        if (searchStatus.stop)
            return 0;
        SetLine(multiLines.lines[k], searchLines.pv[0], searchLines.pvLength[0], v, LINE_EXACT);
    }

    // Step 3. A later line may come out above the first one (each search sees
    // another hash table): the ranking decides, and its first line is the best.
    multiLines.count = count;
    for (PvLine *line = multiLines.lines; line < multiLines.lines + count; line++)
        line->length = ExtendLineFromHash(position, line->moves, line->length, depth);
    RankLines();
    const PvLine &best = multiLines.lines[0];
    searchLines.bestLength = best.length;
    for (int k = 0; k < best.length; k++)
        searchLines.best[k] = best.moves[k];
    return 1;
}
