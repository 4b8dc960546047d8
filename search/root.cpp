// The root search: one iteration over every legal root move.
#include "search/root.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "search/alphabeta.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/tablebase.h"
#include "search/timecontrol.h"

// A front end is told which root move is searched only once the search has
// run for a second, so short searches stay quiet.
const int CURRMOVE_DELAY = 1000;

// Records a root move's score and line for the output of one line.
static void RecordRootLine(int n, Move move, int score)
{
    if (n >= ROOT_LINE_COUNT)
        return;
    RootLine &line = searchLines.root[n - 1];
    int length = searchLines.pvLength[1];
    line.moves[0] = move;
    for (int k = 0; k < length; k++)
        line.moves[k + 1] = searchLines.pv[1][k];
    line.length = length + 1;
    line.score = score;
}

// 1 when the move is one of the count moves of the list.
static int IsExcluded(Move move, const Move *excluded, int count)
{
    for (int i = 0; i < count; i++)
        if (excluded[i] == move)
            return 1;
    return 0;
}

// Searches every legal root move to the depth within the window and returns
// the score; a new hash generation begins with every call.
int SearchRoot(Position *position, int alpha, int beta, int depth)
{
    return SearchRootExcluding(position, alpha, beta, depth, nullptr, 0);
}

// The later lines of one depth belong to the generation of its first line,
// and their results, which leave out the best moves, are no entry of the root.
int SearchRootExcluding(Position *position, int alpha, int beta, int depth, const Move *excluded,
                        int excludedCount)
{
    // Step 1. The state of the root.
    int inCheck = InCheck(position);
    if (excludedCount == 0)
        mainHash.age++;
    searchLines.pvLength[0] = 0;
    searchStatus.nodes++;
    for (int i = 0; i < ROOT_LINE_COUNT; i++) {
        searchLines.root[i].length = 0;
        searchLines.root[i].score = -INF_SCORE;
    }

    // Step 2. The hash move and flags only; the root takes no cut-off.
    Move hashMove = 0;
    int flags = 0;
    const HashEntry *entry = ProbeHash(position->key);
    if (entry) {
        hashMove = entry->move;
        flags = entry->flags;
    }

    // Step 3. The moves, in order.
    Move bestMove = 0;
    int bound = BOUND_UPPER;
    int legal = 0;
    int result = 0;
    int cutoff = 0;
    GenerateMoves(position, 0);
    ScoreMoves(0, hashMove);
    MoveList &list = moveLists[0];
    for (int i = 0; i < list.count; i++) {
        PickNextMove(0, i);
        Move move = list.entries[i].move;
        if (excludedCount > 0 && IsExcluded(move, excluded, excludedCount))
            continue;
        if (!RootMoveKept(move))
            continue;
        if (!MakeMove(position, move))
            continue;
        legal++;
        if (console.protocol == PROTOCOL_UCI && ElapsedMilliseconds() > CURRMOVE_DELAY) {
            char text[MOVE_TEXT_SIZE];
            Print("info currmove %s", MoveToText(move, text));
            Print(" currmovenumber %d\n", legal);
        }

        int givesCheck = InCheck(position);
        int newDepth = ExtendsSearch(move, givesCheck) ? depth : depth - ONE_PLY;

        int v;
        if (legal == 1) {
            v = -AlphaBetaNode(position, -beta, -alpha, newDepth, 1, 0, givesCheck);
        } else {
            v = -AlphaBetaNode(position, -alpha - 1, -alpha, newDepth, 1, 0, givesCheck);
            if (v > alpha && v < beta)
                v = -AlphaBetaNode(position, -beta, -alpha, newDepth, 1, 0, givesCheck);
        }
        UnmakeMove(position);
        if (searchStatus.stop)
            return alpha;

        // The first legal move is the line until a better one is found.
        if (legal == 1) {
            bestMove = move;
            UpdatePv(0, move);
        }
        RecordRootLine(legal, move, v);

        if (v > alpha) {
            UpdateHistory(move, depth);
            bestMove = move;
            UpdatePv(0, move);
            bound = BOUND_EXACT;
            alpha = v;
            if (v >= beta) {
                bound = BOUND_LOWER;
                if (!(MoveCaptured(move) | MovePromotion(move)))
                    ordering.killers[0] = move;
                result = v;
                cutoff = 1;
                break;
            }
        }
    }

    // Step 4. Mate, stalemate, or the best score within the window.
    if (legal == 0)
        result = inCheck ? -MATE_SCORE : 0;
    else if (!cutoff)
        result = alpha;

    // Step 5. Remember the result; at the root no mate correction is needed.
    if (excludedCount == 0)
        StoreHash(position, bestMove, depth, result, bound, flags, 0);
    return result;
}
