// The line of search information printed after every iteration, in the UCI
// and in the xboard format.
#include "search/output.h"

#include <cinttypes>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "io/console.h"
#include "movegen/san.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/hashline.h"
#include "search/multipv.h"
#include "search/search.h"
#include "search/tablebase.h"
#include "search/timecontrol.h"

// Picks the best root line, scanning up to the first unfilled record; -1 when
// none qualifies. The earlier record wins a tie.
static int BestRootLine()
{
    int best = -1;
    int bestScore = -INF_SCORE;
    for (int i = 0; i < ROOT_LINE_COUNT; i++) {
        const RootLine &line = searchLines.root[i];
        if (line.length == 0)
            break;
        if (line.score > bestScore) {
            best = i;
            bestScore = line.score;
        }
    }
    return best;
}

// Prints a score as UCI "cp" or "mate" in moves.
static void PrintUciScore(int score)
{
    // Beyond the mate scores lie only the evaluations of impossible boards: centipawns.
    if (score > MATE_THRESHOLD && score <= MATE_SCORE)
        Print(" mate %d", (MATE_SCORE - score) / 2 + 1);
    else if (score < -MATE_THRESHOLD && score >= -MATE_SCORE)
        Print(" mate -%d", (score + MATE_SCORE) / 2);
    else
        Print(" cp %d", score);
}

// One "info" line of a principal variation; a score that is only a bound says so.
static void PrintUciLine(int number, int depth, int score, int bound, const Move *moves, int length,
                         int64_t total, int64_t elapsed)
{
    Print("info multipv %d ", number);
    Print("depth %d ", depth);
    Print("score");
    PrintUciScore(ReportedScore(score));
    if (bound == LINE_LOWER)
        Print(" lowerbound");
    else if (bound == LINE_UPPER)
        Print(" upperbound");
    Print(" nodes %" PRId64, total);
    if (tablebasePieces)
        Print(" tbhits %" PRId64, searchStatus.tbhits);
    Print(" time %" PRId64, elapsed);
    Print(" pv ");
    char text[MOVE_TEXT_SIZE];
    for (int m = 0; m < length; m++)
        Print("%s ", MoveToText(moves[m], text));
    Print("\n");
}

// The speed is a multiple of 1,000: the division by the milliseconds comes first.
static void PrintUciSpeed(int64_t total, int64_t elapsed)
{
    Print("info time %" PRId64, elapsed);
    Print(" nodes %" PRId64, total);
    if (elapsed >= 1)
        Print(" nps %" PRId64, total / elapsed * 1000);
    Print("\n");
}

// The UCI form: one "info" line per principal variation, then the speed. An
// iteration of one line shows the best root record (none for MultiPV 0 or
// less), continued from the hash where a cut-off ended it.
static void PrintUciInfo(const Position *position, int depth, int64_t total, int64_t elapsed)
{
    for (int k = 0; k < multiLines.count; k++) {
        const PvLine &line = multiLines.lines[k];
        PrintUciLine(k + 1, depth, line.score, line.bound, line.moves, line.length, total, elapsed);
    }
    int chosen = multiLines.count == 0 && searchLimits.multiPV >= 1 ? BestRootLine() : -1;
    if (chosen >= 0) {
        const RootLine &line = searchLines.root[chosen];
        Move moves[PV_SIZE];
        for (int k = 0; k < line.length; k++)
            moves[k] = line.moves[k];
        Position *copy = NewPosition();
        CopyPosition(copy, position);
        const int length = ExtendLineFromHash(copy, moves, line.length, depth);
        FreePosition(copy);
        PrintUciLine(1, depth, line.score, LINE_EXACT, moves, length, total, elapsed);
    }
    if (elapsed >= 1)
        PrintUciSpeed(total, elapsed);
}

// The xboard form: depth, score, centiseconds, nodes and the line in algebraic
// notation with move numbers and check or mate marks.
static void PrintXboardInfo(const Position *position, int depth, int score, int64_t total,
                            const char *marker)
{
    Print(" %2d", depth);
    Print(" %9d ", ReportedScore(score));
    Print(" %7d ", ElapsedMilliseconds() / 10);
    Print(" %12" PRId64 " ", total);
    Print("   ");
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    if (searchLines.bestLength >= 1) {
        int number = copy->ply / 2 + 1;
        if (copy->side == BLACK)
            Print("%d. ... ", number);
        else
            Print("%d. ", number);
        number++;
        for (int i = 0; i < searchLines.bestLength; i++) {
            Move move = searchLines.best[i];
            char san[SAN_TEXT_SIZE];
            Print("%s", MoveToSan(copy, move, san));
            if (!MakeMove(copy, move))
                break; // a line that does not fit the position ends here
            if (InCheck(copy)) {
                if (score + i == MATE_SCORE - 1 || score - i == -(MATE_SCORE - 1)) {
                    Print("#");
                    Print(score > 0 ? " {+" : " {-");
                    Print("Mate in %d}", i / 2 + 1);
                } else {
                    Print("+");
                }
            }
            if (i == 0)
                Print("%s", marker);
            Print(" ");
            if (i + 1 < searchLines.bestLength && copy->side == WHITE) {
                Print("%d. ", number);
                number++;
            }
        }
    }
    Print("\n");
    FreePosition(copy);
}

// Reports one iteration: depth in plies, its score, and the marker "!" or "?"
// after a fail high or low.
void PrintSearchInfo(const Position *position, int depth, int score, const char *marker)
{
    if (console.hideThinking && console.protocol != PROTOCOL_UCI)
        return;
    int64_t elapsed = ElapsedMilliseconds();
    int64_t total = searchStatus.nodes + searchStatus.qnodes;
    if (console.protocol == PROTOCOL_UCI)
        PrintUciInfo(position, depth, total, elapsed);
    else
        PrintXboardInfo(position, depth, score, total, marker);
}

// The figures of the whole search, for a UCI front end whose last line came
// from an iteration that finished before the search was interrupted.
void PrintSearchTotals()
{
    if (console.protocol == PROTOCOL_UCI)
        PrintUciSpeed(searchStatus.nodes + searchStatus.qnodes, ElapsedMilliseconds());
}
