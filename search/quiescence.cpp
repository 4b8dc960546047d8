// The quiescence search: captures and promotions from a stand-pat score, or
// every move when in check, until the position is quiet.
#include "search/quiescence.h"

#include "board/attacks.h"
#include "board/checks.h"
#include "board/makemove.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/evasions.h"
#include "search/ordering.h"
#include "search/search.h"

// A capture that cannot bring the balance back to within this margin of alpha
// is not searched: the victim alone would not be enough.
const int DELTA_MARGIN = 150;

// A capture whose victim cannot bring the balance back near alpha is skipped,
// unless the side is in check or the move promotes or gives check. Decided
// before the move is made, so a skipped move costs no make and unmake; the
// check test, the dearest, comes last, from the node's check squares.
int DeltaPrunes(const Position *beforeMove, Move move, int balance, int alpha, int inCheck,
                CheckSquares *checks)
{
    return !inCheck && !MovePromotion(move) &&
           PIECE_VALUE[MoveCaptured(move)] + balance < alpha - DELTA_MARGIN &&
           !CaptureGivesCheckFrom(beforeMove, checks, move);
}

enum TryResult { TRY_GO_ON, TRY_CUT_OFF, TRY_STOPPED };

// Makes, searches and takes back one move of a node in check, raising alpha.
static inline TryResult TryEvasion(Position *position, Move move, int *alpha, int beta, int ply,
                                   int *legal)
{
    if (!MakeMove(position, move))
        return TRY_GO_ON;
    ++*legal;
    int score = -QuiescenceNode(position, -beta, -*alpha, ply + 1, -1);
    UnmakeMove(position);
    if (searchStatus.stop)
        return TRY_STOPPED;
    if (score > *alpha) {
        UpdatePv(ply, move);
        *alpha = score;
        if (score >= beta)
            return TRY_CUT_OFF;
    }
    return TRY_GO_ON;
}

// A node in check: every evasion, best first, and no stand-pat score.
static int QuiescenceInCheck(Position *position, int alpha, int beta, int ply)
{
    EvasionCursor cursor;
    // Nothing below a quiescence node writes the history.
    StartEvasions(&cursor, position, ply, 0, true);
    int legal = 0;
    TryResult result = TRY_GO_ON;
    while (result == TRY_GO_ON) {
        const Move move = NextEvasion(&cursor, position);
        if (!move)
            break;
        result = TryEvasion(position, move, &alpha, beta, ply, &legal);
    }
    if (result == TRY_STOPPED)
        return alpha;
    // Mated here; a stalemate is not seen.
    if (legal == 0)
        return ply - MATE_SCORE;
    return alpha;
}

int Quiescence(Position *position, int alpha, int beta, int ply)
{
    return QuiescenceNode(position, alpha, beta, ply, -1);
}

// Resolves captures at the horizon; the score is for the side to move.
int QuiescenceNode(Position *position, int alpha, int beta, int ply, int inCheck)
{
    // Step 1. Count the node and poll the input now and then.
    searchLines.pvLength[ply] = 0;
    searchStatus.qnodes++;
    if (((searchStatus.nodes + searchStatus.qnodes) & 1023) == 0) {
        PollSearch();
        if (searchStatus.stop)
            return alpha;
    }

    // Step 2. The ply limit.
    if (ply >= MAX_PLY)
        return 0;

    // Step 3. In check every move is searched and there is no stand-pat score.
    if (inCheck < 0)
        inCheck = InCheck(position);
    if (inCheck)
        return QuiescenceInCheck(position, alpha, beta, ply);
    int standPat = Evaluate(position, alpha, beta);
    if (standPat > alpha) {
        if (standPat >= beta)
            return beta;
        alpha = standPat;
    }
    GenerateCaptures(position, ply);
    int top = ScoreCaptures(ply);

    // Step 4. The captures and promotions, best first.
    int balance = position->material[position->side] - position->material[position->opp];
    MoveList &list = moveLists[ply];
    // No score is negative: once a pick brings forward a 0, the rest are all 0
    // and further picks would change nothing.
    int picked = -1;
    CheckSquares checks;
    checks.found = 0;
    for (int i = 0; i < list.count; i++) {
        if (picked != 0)
            picked = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
        Move move = list.entries[i].move;
        if (DeltaPrunes(position, move, balance, alpha, 0, &checks))
            continue;
        // The marking costs about four king tests: only worth it with a few
        // captures still to come.
        if (i == 1 && list.count > 5)
            MarkFreeMovers(position);
        if (!MakeMove(position, move))
            continue;
        int score = -QuiescenceNode(position, -beta, -alpha, ply + 1, -1);
        UnmakeMove(position);
        if (searchStatus.stop)
            return alpha;
        if (score > alpha) {
            UpdatePv(ply, move);
            alpha = score;
            if (score >= beta)
                break;
        }
    }
    return alpha;
}
