// Think: the search for a move, and the start and end of every search.
#include "search/think.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "search/deepening.h"
#include "search/hash.h"
#include "search/multipv.h"
#include "search/ordering.h"
#include "search/output.h"
#include "search/search.h"
#include "search/tablebase.h"
#include "search/timecontrol.h"

SearchLines searchLines;

// Forgets everything earlier searches left behind: the main hash and its
// generation, the pawn hash, killers and history. A search that follows is
// then exactly repeatable.
void ClearSearchState()
{
    ClearHashTables();
    ClearKillersAndHistory();
}

// No line of an earlier search: every root line empty.
void ClearSearchLines()
{
    for (RootLine &line : searchLines.root) {
        line.length = 0;
        line.score = -INF_SCORE;
    }
    searchLines.bestLength = 0;
    multiLines.count = 0;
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
        if (RootMoveKept(move) && MakeMove(position, move)) {
            UnmakeMove(position);
            return move;
        }
    }
    return 0;
}

// Every search starts from zero counts and its own clock, on a copy of the position.
Position *BeginSearch(SearchMode mode, const Position *position)
{
    searchStatus.mode = mode;
    searchStatus.stop = STOP_NONE;
    searchStatus.nodes = 0;
    searchStatus.qnodes = 0;
    searchStatus.tbhits = 0;
    searchStatus.startTime = PlatformMilliseconds();
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    ClearKillersAndHistory();
    searchLines.bestLength = 0;
    RankRootMoves(copy);
    return copy;
}

// A person at a console sees which position is searched; a UCI front end does not need it.
void PrintPositionLine(const Position *position)
{
    if (console.protocol == PROTOCOL_UCI)
        return;
    char fen[FEN_BUFFER_SIZE];
    Print("\n");
    Print("%s", WriteFen(position, fen));
    Print("\n\n");
}

// Thinking's rule: the soft limit, the depth limit, and the move of the last
// finished iteration.
struct ThinkRecord {
    int depthLimit;
    Move bestMove;
    Move reply;
    int64_t reportedNodes; // the nodes the last information line showed
};

// Whether the iteration proved a mate that no deeper one can shorten: a mate
// in N moves either way, found by an iteration of at least 2N plies. Deeper
// iterations of a mated position only grow, and a depth limit far beyond the
// mate would never be reached.
static int MateSettled(const Iteration &iteration)
{
    const int score = iteration.score < 0 ? -iteration.score : iteration.score;
    if (score <= MATE_THRESHOLD || score > MATE_SCORE)
        return 0;
    const int plies = MATE_SCORE - score;
    return iteration.depth >= plies + (plies & 1);
}

// After an iteration inside its window, or a settled one, the soft limit stops
// the search: the next iteration begins and ends at its first poll. The depth
// limit ends the deepening after such an iteration of that depth, or of a
// depth that settles a mate.
static int ThinkIterationDone(const Position *position, const Iteration &iteration, void *context)
{
    ThinkRecord &record = *(ThinkRecord *)context;
    int decided = iteration.inside || iteration.settled;
    if (decided && SoftLimitPassed())
        StopSearch(STOP_ANSWER);
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    record.bestMove = searchLines.bestLength >= 1 ? searchLines.best[0] : 0;
    record.reply = searchLines.bestLength >= 2 ? searchLines.best[1] : 0;
    record.reportedNodes = searchStatus.nodes + searchStatus.qnodes;
    return decided && record.depthLimit &&
           (iteration.depth >= record.depthLimit || MateSettled(iteration));
}

// The search for a move: thinking's rule on the deepening, then the answer.
SearchResult Think(const Position *position)
{
    // Step 1. A fresh search on a private copy.
    Position *copy = BeginSearch(MODE_THINK, position);
    PrintPositionLine(position);

    // Step 2. Deepen.
    ThinkRecord record = {DepthLimit(), 0, 0, 0};
    Deepen(copy, {ThinkIterationDone, &record});
    Move bestMove = record.bestMove;
    // An interrupted iteration's nodes are shown too, unless no move follows.
    if (searchStatus.stop == STOP_ANSWER &&
        searchStatus.nodes + searchStatus.qnodes != record.reportedNodes)
        PrintSearchTotals();

    // Step 3. Unless abandoned, a search stopped before its first iteration
    // ended answers with the first legal move.
    SearchResult result = {bestMove, searchStatus.stop, record.reply};
    if (result.stop != STOP_ABANDON && result.move == 0) {
        result.move = FirstLegalMove(copy);
        result.reply = 0;
    }
    FreePosition(copy);
    return result;
}
