// The quiescence search: captures and promotions from a stand-pat score, or
// every move when in check, until the position is quiet.
#include "board/attacks.h"
#include "board/checks.h"
#include "board/makemove.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"
#include "search/ordering.h"
#include "search/search.h"

// A capture that cannot bring the balance back to within this margin of alpha
// is not searched: the victim alone would not be enough.
const int DELTA_MARGIN = 150;

// A capture whose victim cannot bring the balance back near alpha is skipped,
// unless the side is in check or the move promotes or gives check. Decided
// before the move is made, so a skipped move costs no make and unmake; the
// check test, the dearest, comes last.
int DeltaPrunes(const Position *beforeMove, Move move, int balance, int alpha, int inCheck)
{
    return !inCheck && !MovePromotion(move) &&
           PIECE_VALUE[MoveCaptured(move)] + balance < alpha - DELTA_MARGIN &&
           !CaptureGivesCheck(beforeMove, move);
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
    int top;
    if (inCheck) {
        GenerateMoves(position, ply);
        top = ScoreMoves(ply, 0);
    } else {
        int standPat = Evaluate(position, alpha, beta);
        if (standPat > alpha) {
            if (standPat >= beta)
                return beta;
            alpha = standPat;
        }
        GenerateCaptures(position, ply);
        top = ScoreCaptures(ply);
    }

    // Step 4. The moves, best first.
    int balance = position->material[position->side] - position->material[position->opp];
    MoveList &list = moveLists[ply];
    int legal = 0;
    const Bitboard evasions = inCheck ? EvasionSquares(position) : 0;
    // No score is negative: once a pick brings forward a 0, the rest are all 0
    // and further picks would change nothing.
    int picked = -1;
    for (int i = 0; i < list.count; i++) {
        if (picked != 0)
            picked = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
        Move move = list.entries[i].move;
        // A pruned move is never counted as legal; the count only matters in
        // check, where nothing is pruned.
        if (DeltaPrunes(position, move, balance, alpha, inCheck))
            continue;
        // In check most moves are illegal: they are passed over unmade.
        if (inCheck && EvasionRefused(position, move, evasions))
            continue;
        // The marking costs about four king tests: only worth it with a few
        // captures still to come.
        if (i == 1 && !inCheck && list.count > 5)
            MarkFreeMovers(position);
        if (!MakeMove(position, move))
            continue;
        legal++;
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

    // Step 5. Mated here; a stalemate is not seen.
    if (inCheck && legal == 0)
        return ply - MATE_SCORE;
    return alpha;
}
