// The quiescence search: captures and promotions from a stand-pat score, or
// every move when in check, until the position is quiet.
#include "board/attacks.h"
#include "board/checks.h"
#include "board/makemove.h"
#include "eval/evaluate.h"
#include "movegen/allmoves.h"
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

// The moves of the full generator's list that EvasionRefused may let through,
// in any order: moves of other pieces onto the evasion squares, every king
// move, en passant and castling.
static void GenerateEvasionCandidates(ListWriter &writer, const Position *position,
                                      Bitboard evasions)
{
    const int side = position->side;
    const int pawn = WP | side;
    const Bitboard empty = position->bb[0];
    const Bitboard enemy = position->bb[14 + position->opp];
    const Bitboard own = position->bb[14 + side];
    const int ahead = side == WHITE ? -8 : 8;
    const int towardH = side == WHITE ? -7 : 9;
    const int towardA = side == WHITE ? -9 : 7;
    const Bitboard pawns = position->bb[pawn];
    const Bitboard seventh = side == WHITE ? RANK_7_MASK : RANK_2_MASK;
    if (evasions) {
        const Bitboard start = pawns & (side == WHITE ? RANK_2_MASK : RANK_7_MASK);
        const Bitboard doubles = ShiftSet(ShiftSet(start, ahead) & empty, ahead) & empty;
        EmitPawnTargets(writer, position, doubles & evasions, 2 * ahead, pawn);
        const Bitboard movers = pawns & ~seventh;
        EmitPawnTargets(writer, position, ShiftSet(movers, ahead) & empty & evasions, ahead, pawn);
        const Bitboard targets = enemy & evasions;
        EmitPawnTargets(writer, position, ShiftSet(movers & ~FILE_H_MASK, towardH) & targets,
                        towardH, pawn);
        EmitPawnTargets(writer, position, ShiftSet(movers & ~FILE_A_MASK, towardA) & targets,
                        towardA, pawn);
        if (const Bitboard promoting = pawns & seventh) {
            EmitPromotions(writer, position, ShiftSet(promoting, ahead) & empty & evasions, ahead,
                           pawn);
            EmitPromotions(writer, position, ShiftSet(promoting & ~FILE_H_MASK, towardH) & targets,
                           towardH, pawn);
            EmitPromotions(writer, position, ShiftSet(promoting & ~FILE_A_MASK, towardA) & targets,
                           towardA, pawn);
        }
        const Bitboard landing = evasions & ~own;
        const Bitboard occupied = ~empty;
        for (Bitboard set = position->bb[WN | side]; set;) {
            const int from = PopLowestBit(set);
            EmitTargets(writer, position, from, KNIGHT_ATTACKS[from] & landing, WN | side);
        }
        for (Bitboard set = position->bb[WB | side] | position->bb[WQ | side]; set;) {
            const int from = PopLowestBit(set);
            EmitTargets(writer, position, from, BishopAttacks(from, occupied) & landing,
                        position->board[from]);
        }
        for (Bitboard set = position->bb[WR | side] | position->bb[WQ | side]; set;) {
            const int from = PopLowestBit(set);
            EmitTargets(writer, position, from, RookAttacks(from, occupied) & landing,
                        position->board[from]);
        }
    }
    EmitEnPassant(writer, position);
    const int kingSquare = position->king[side];
    if (kingSquare < 64 && position->board[kingSquare] == (WK | side))
        EmitLeaper(writer, position, kingSquare, KING_ATTACKS[kingSquare], WK | side);
    EmitCastlingMoves(writer, position, side);
}

void ListEvasions(const Position *position, int ply, Bitboard evasions)
{
    MoveList &list = moveLists[ply];
    ListWriter writer = {list.entries, list.entries + MOVE_LIST_CAPACITY};
    GenerateEvasionCandidates(writer, position, evasions);
    list.count = (int32_t)(writer.next - list.entries);
    ScoreMoves(ply, 0);
    for (int i = 1; i < list.count; i++) {
        const MoveEntry entry = list.entries[i];
        int k = i;
        for (; k > 0 && list.entries[k - 1].score < entry.score; k--)
            list.entries[k] = list.entries[k - 1];
        list.entries[k] = entry;
    }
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

// The rest of a node in check once two untried evasions share a score: the
// order among equal scores is that of the picks over the full list, refused
// moves included, so the full list is generated and picked as it always was,
// passing over the tried moves, which its picks bring first among the evasions.
static TryResult TryInFullOrder(Position *position, int *alpha, int beta, int ply, int *legal,
                                Bitboard evasions, int tried)
{
    MoveList &list = moveLists[ply];
    Move done[MOVE_LIST_CAPACITY];
    for (int k = 0; k < tried; k++)
        done[k] = list.entries[k].move;
    GenerateMoves(position, ply);
    const int top = ScoreMoves(ply, 0);
    int picked = -1;
    for (int i = 0; i < list.count; i++) {
        if (picked != 0)
            picked = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
        const Move move = list.entries[i].move;
        if (EvasionRefused(position, move, evasions))
            continue;
        int seen = 0;
        for (int k = 0; k < tried; k++)
            seen |= done[k] == move;
        if (seen)
            continue;
        const TryResult result = TryEvasion(position, move, alpha, beta, ply, legal);
        if (result != TRY_GO_ON)
            return result;
    }
    return TRY_GO_ON;
}

// Whether another move of the sorted evasion list after slot i shares its
// score and is not refused; refused ones met on the way are blanked.
static int SharesItsScore(const Position *position, MoveEntry *entries, int count, int i)
{
    for (int k = i + 1; k < count && entries[k].score == entries[i].score; k++) {
        if (!entries[k].move)
            continue;
        if (!LeavesKingAttacked(position, entries[k].move))
            return 1;
        entries[k].move = 0;
    }
    return 0;
}

// A node in check: every evasion, best first, and no stand-pat score. The
// full list's picks bring the evasions by falling score, whatever the refused
// moves; only equal scores need its order. The candidates all land where
// EvasionRefused's first test lets them, so its king test alone decides, and
// only for the moves reached.
static int QuiescenceInCheck(Position *position, int alpha, int beta, int ply)
{
    const Bitboard evasions = EvasionSquares(position);
    ListEvasions(position, ply, evasions);
    MoveList &list = moveLists[ply];
    int legal = 0;
    TryResult result = TRY_GO_ON;
    for (int i = 0; i < list.count && result == TRY_GO_ON; i++) {
        const Move move = list.entries[i].move;
        if (!move || LeavesKingAttacked(position, move))
            continue;
        if (SharesItsScore(position, list.entries, list.count, i)) {
            result = TryInFullOrder(position, &alpha, beta, ply, &legal, evasions, i);
            break;
        }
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
    for (int i = 0; i < list.count; i++) {
        if (picked != 0)
            picked = i == 0 ? PickFirstMove(ply, top) : PickNextMove(ply, i);
        Move move = list.entries[i].move;
        if (DeltaPrunes(position, move, balance, alpha, 0))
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
