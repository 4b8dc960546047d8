// The principal variation search below the root, and the repetition count.
#include "search/alphabeta.h"

#include "board/attacks.h"
#include "board/checks.h"
#include "board/makemove.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/evasions.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search/tablebase.h"

// A shallow non-PV node this far below alpha in material goes straight to the
// quiescence search: one ply rarely wins that much back.
const int RAZOR_MARGIN = 150;
// The null-move search is four plies shallower than the node.
const int NULL_REDUCTION = 4 * ONE_PLY;
// A node opens at most one trial of its hash move, and only below the ply limit.
static_assert(MAX_PLY <= HISTORY_LOG_LEVELS, "a trial for every ply");

// How often the position has occurred since the last irreversible move: the
// walk back ends at the last capture or pawn move, and a null move on the way
// makes it 0.
int CountRepetitions(const Position *position)
{
    int count = 1;
    uint64_t key = position->key;
    for (int i = position->undoCount - 1; i >= 0; i--) {
        const UndoRecord &record = position->undo[i];
        if (record.key == key)
            count++;
        Move move = record.move;
        if (move == 0)
            return 0;
        int piece = MovePiece(move);
        if (MoveCaptured(move) || piece == WP || piece == BP)
            return count;
    }
    return count;
}

// A draw by material: bare kings, or no pawns and a lone king against less
// than a rook.
int InsufficientMaterial(const Position *position)
{
    int white = position->material[WHITE];
    int black = position->material[BLACK];
    if (white == 0 && black == 0)
        return 1;
    if (position->count[WP] || position->count[BP])
        return 0;
    return (white == 0 && black < 600) || (black == 0 && white < 600);
}

// The horizon, and the razoring drop of a shallow non-PV node far behind in
// material; a side in check is never dropped.
int DropsToQuiescence(const Position *position, int depth, int pvNode, int inCheck, int alpha)
{
    if (inCheck)
        return 0;
    if (depth <= 0)
        return 1;
    return !pvNode && depth <= ONE_PLY &&
           position->material[position->side] - position->material[position->opp] <
               alpha - RAZOR_MARGIN;
}

// A null move needs depth, no check, no null move just before, and a rook or
// queen of the side to move, which makes zugzwang unlikely.
int NullMoveAllowed(const Position *position, int depth, int inCheck, int nullChild)
{
    int side = position->side;
    return !nullChild && !inCheck && depth > ONE_PLY &&
           (position->count[WR | side] || position->count[WQ | side]);
}

// A checking move, and a pawn push to the seventh rank (the second for
// Black), keep the depth of their node.
int ExtendsSearch(Move move, int givesCheck)
{
    if (givesCheck)
        return 1;
    int piece = MovePiece(move);
    int to = MoveTo(move);
    return (piece == WP && to >= 8 && to <= 15) || (piece == BP && to >= 48 && to <= 55);
}

// Late quiet moves of a deep non-PV node are searched a ply shallower, except
// the killer; the first two moves and every tactical move never are.
int ReducesSearch(int depth, int pvNode, int inCheck, int givesCheck, Move move, int legalCount,
                  Move killer)
{
    return depth > 2 * ONE_PLY && !pvNode && !inCheck && !givesCheck &&
           !(MoveCaptured(move) | MovePromotion(move)) && legalCount >= 3 && move != killer;
}

int AlphaBeta(Position *position, int alpha, int beta, int depth, int ply, int nullChild)
{
    return AlphaBetaNode(position, alpha, beta, depth, ply, nullChild, -1);
}

// The full-width node: scores for the side to move, fail-hard below the window.
int AlphaBetaNode(Position *position, int alpha, int beta, int depth, int ply, int nullChild,
                  int inCheck)
{
    // Step 1. Count the node and poll the input now and then.
    searchLines.pvLength[ply] = 0;
    searchStatus.nodes++;
    if (((searchStatus.nodes + searchStatus.qnodes) & 1023) == 0) {
        PollSearch();
        if (searchStatus.stop)
            return alpha;
    }

    // Step 2. The ply limit.
    if (ply >= MAX_PLY)
        return 0;

    // Step 3. Draws by material.
    if (InsufficientMaterial(position))
        return 0;

    // Step 4. Draws by repetition; one earlier occurrence is enough. Fewer than
    // four reversible plies cannot hold one: the walk would stop within them,
    // and the position before a capture or pawn move never equals one after it.
    if (!nullChild && position->fifty >= 4 && CountRepetitions(position) >= 2)
        return 0;

    // Step 5. The main hash: the hash move, the flags and perhaps a cut-off.
    Move hashMove = 0;
    int flags = 0;
    HashEntry *slot = HashSlot(position->key);
    const HashEntry *entry = ProbeSlot(slot, position->key);
    if (entry) {
        hashMove = entry->move;
        flags = entry->flags;
        int score;
        if (HashCutoff(entry, alpha, beta, depth, ply, &score))
            return score;
    }

    // Step 5a. A position of the endgame tables after a capture or pawn move: their result.
    if (tablebasePieces && position->fifty == 0 && depth >= tablebaseDepth) {
        int score;
        if (TablebaseNode(position, alpha, beta, depth, ply, slot, &score))
            return score;
    }

    // Step 6. Check (the parent has usually found it out already), and the kind of node.
    if (inCheck < 0)
        inCheck = InCheck(position);
    int pvNode = beta - alpha > 1;

    // Step 7. The horizon, and the razoring drop at depth one.
    if (DropsToQuiescence(position, depth, pvNode, inCheck, alpha)) {
        searchStatus.nodes--; // the quiescence search counts this node
        return QuiescenceNode(position, alpha, beta, ply, 0);
    }

    // Step 8. The null move, with a rook or queen on the board to avoid zugzwang.
    if (NullMoveAllowed(position, depth, inCheck, nullChild)) {
        MakeNullMove(position);
        int v = -AlphaBeta(position, -beta, -beta + 1, depth - NULL_REDUCTION, ply + 1, 1);
        UnmakeNullMove(position);
        if (v >= beta)
            return beta;
        if (v <= ply - (MATE_SCORE - 2))
            flags |= FLAG_MATE_THREAT;
    }

    // Step 9. The moves, scored for lazy picking; in check only the evasions.
    // A hash move that the first pick would bring forward is tried before the
    // list is generated, from a list of its own: when it cuts off, the full
    // list is never needed. Its subtree writes the history, so the full list is
    // then scored from the history as it stood before (the trial's log).
    EvasionCursor cursor;
    MoveList &list = moveLists[ply];
    int top = 0;
    int trial = -1;
    // No score is negative: once a pick brings forward a 0, the rest are all 0
    // and further picks would change nothing.
    int picked = -1;
    if (inCheck) {
        StartEvasions(&cursor, position, ply, hashMove);
    } else if (hashMove && HashMoveComesFirst(position, hashMove)) {
        trial = BeginHistoryTrial();
        list.entries[0].move = hashMove;
        list.count = 1;
        picked = 0;
    } else {
        GenerateMoves(position, ply);
        top = ScoreMoves(ply, hashMove);
    }

    // Step 10. The move loop.
    Move bestMove = 0;
    int bound = BOUND_UPPER;
    int legal = 0;
    for (int i = 0;; i++) {
        Move move;
        if (inCheck) {
            move = NextEvasion(&cursor, position);
            if (!move)
                break;
        } else {
            if (i >= list.count) {
                if (trial < 0)
                    break;
                // The hash move tried, the full list: its first pick brings the
                // hash move into slot 0 again, and the picks go on from slot 1.
                GenerateMoves(position, ply);
                PickFirstMove(ply, ScoreMovesBeforeTrial(trial, ply, hashMove));
                trial = -1;
                picked = -1;
                if (i >= list.count)
                    break;
            }
            if (picked != 0)
                picked = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
            move = list.entries[i].move;
            // Past the first move a cut-off is less likely: most of the
            // remaining makes then skip their king test.
            if (i == 1)
                MarkFreeMovers(position);
        }
        if (!MakeMove(position, move))
            continue;
        legal++;
        // The child's first act is a probe of the main hash: start fetching its
        // slot now, while the extensions are decided.
        __builtin_prefetch(HashSlot(position->key));

        // Step 10a. Extensions, which never add up, and the late move reduction.
        int givesCheck = InCheck(position);
        int newDepth = depth - ONE_PLY;
        if (ExtendsSearch(move, givesCheck))
            newDepth = depth;
        if (ReducesSearch(depth, pvNode, inCheck, givesCheck, move, legal, ordering.killers[ply]))
            newDepth -= ONE_PLY;

        // Step 10b. The first move with the full window, the rest with a null
        // window first; a reduced move that beats alpha is verified a ply deeper.
        int v;
        if (legal == 1) {
            v = -AlphaBetaNode(position, -beta, -alpha, newDepth, ply + 1, 0, givesCheck);
        } else {
            v = -AlphaBetaNode(position, -alpha - 1, -alpha, newDepth, ply + 1, 0, givesCheck);
            if (v > alpha && v < beta)
                v = -AlphaBetaNode(position, -beta, -alpha, newDepth, ply + 1, 0, givesCheck);
        }
        if (newDepth < depth - ONE_PLY && v > alpha)
            v = -AlphaBetaNode(position, -beta, -alpha, newDepth + ONE_PLY, ply + 1, 0, givesCheck);
        UnmakeMove(position);

        // Step 10c. A stop unwinds without storing anything.
        if (searchStatus.stop) {
            if (trial >= 0)
                EndHistoryTrial(trial);
            if (inCheck)
                EndEvasions(&cursor);
            return alpha;
        }

        // Step 10d. A better move: history, line, and perhaps the cut-off.
        if (v > alpha) {
            UpdateHistory(move, depth);
            UpdatePv(ply, move);
            bestMove = move;
            alpha = v;
            bound = BOUND_EXACT;
            if (v >= beta) {
                bound = BOUND_LOWER;
                if (!(MoveCaptured(move) | MovePromotion(move)))
                    ordering.killers[ply] = move;
                break;
            }
        }
    }

    if (trial >= 0)
        EndHistoryTrial(trial);
    if (inCheck)
        EndEvasions(&cursor);

    // Step 11. Mate, stalemate and the fifty-move rule; mate outranks the rule.
    int s = alpha;
    if (legal == 0) {
        s = inCheck ? ply - MATE_SCORE : 0;
    } else {
        if (inCheck && legal == 1 && s < beta)
            flags |= FLAG_SINGLE_REPLY;
        if (position->fifty >= 100)
            s = 0;
    }

    // Step 12. Remember the result.
    StoreInSlot(slot, position->key, bestMove, depth, s, bound, flags, ply);
    return s;
}
