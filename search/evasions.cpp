// The evasions of a node in check without the full list where the scores allow.
#include "search/evasions.h"

#include "board/checks.h"
#include "movegen/allmoves.h"
#include "movegen/generate.h"
#include "search/ordering.h"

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
        // The evasion squares are few: most sliders cannot reach them even
        // over an empty board, which spares their lookups.
        for (Bitboard set = position->bb[WB | side] | position->bb[WQ | side]; set;) {
            const int from = PopLowestBit(set);
            if (BISHOP_RAYS[from] & landing)
                EmitTargets(writer, position, from, BishopAttacks(from, occupied) & landing,
                            position->board[from]);
        }
        for (Bitboard set = position->bb[WR | side] | position->bb[WQ | side]; set;) {
            const int from = PopLowestBit(set);
            if (ROOK_RAYS[from] & landing)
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

void ListEvasions(const Position *position, int ply, Bitboard evasions, Move hashMove)
{
    MoveList &list = moveLists[ply];
    ListWriter writer = {list.entries, list.entries + MOVE_LIST_CAPACITY};
    GenerateEvasionCandidates(writer, position, evasions);
    list.count = (int32_t)(writer.next - list.entries);
    ScoreMoves(ply, hashMove);
}

// The landing test of EvasionRefused, or a little more: another piece must
// land on an evasion square, or on the en passant square, which lets en
// passant through (its victim stands off its target) and any other move there
// for MakeMove to refuse; the king's moves are left to the king test.
static inline bool MayEvade(const EvasionCursor *cursor, Move move)
{
    return (cursor->landing & SquareBit(MoveTo(move))) || MoveFrom(move) == cursor->king;
}

// Brings the first best-scored candidate of slots next..count-1 into slot
// next; tells whether another one there shares that score. Most nodes end at
// their first evasion, so the candidates are not sorted ahead.
static bool SelectCandidate(MoveEntry *entries, int next, int count)
{
    int best = next;
    bool shared = false;
    for (int k = next + 1; k < count; k++) {
        if (entries[k].score > entries[best].score) {
            best = k;
            shared = false;
        } else if (entries[k].score == entries[best].score) {
            shared = true;
        }
    }
    const MoveEntry chosen = entries[best];
    entries[best] = entries[next];
    entries[next] = chosen;
    return shared;
}

// Whether another candidate after slot i shares its score and is not refused;
// refused ones met on the way leave the list.
static int SharesItsScore(const Position *position, MoveList &list, int i)
{
    for (int k = i + 1; k < list.count;) {
        if (list.entries[k].score != list.entries[i].score) {
            k++;
            continue;
        }
        if (!LeavesKingAttacked(position, list.entries[k].move))
            return 1;
        list.entries[k] = list.entries[--list.count];
    }
    return 0;
}

void StartEvasions(EvasionCursor *cursor, const Position *position, int ply, Move hashMove,
                   bool scoresHold)
{
    cursor->scoresHold = scoresHold;
    cursor->evasions = EvasionSquares(position);
    cursor->hashMove = hashMove;
    cursor->ply = ply;
    cursor->next = 0;
    cursor->full = FULL_NOT_YET;
    // The moves tried before a turn write the history: the full list must
    // still be scored as the short one was, from the history at the start.
    cursor->trial = scoresHold ? -1 : BeginHistoryTrial();
    ListEvasions(position, ply, cursor->evasions, hashMove);
}

void EndEvasions(EvasionCursor *cursor)
{
    if (cursor->trial >= 0)
        EndHistoryTrial(cursor->trial);
    cursor->trial = -1;
}

// Where the picks over the full list leave its 0-scored moves once every
// scored move is picked: a pick with a 0 in its slot passes that 0 on to the
// first scored slot after it, and a scored move's chain moves only scored
// ones, so the 0s' places follow from which slots are scored. Moves the 0s
// into that order at the end of the list and returns where they start.
static int ArrangeUnscored(MoveEntry *entries, int count)
{
    int i = 0;
    for (int q = 1;; i++) {
        while (i < count && entries[i].score != 0)
            i++;
        if (q <= i)
            q = i + 1;
        while (q < count && entries[q].score == 0)
            q++;
        if (q >= count)
            return i;
        entries[q++] = entries[i];
    }
}

// Turns to the full list at a tie of the score of the next evasion, generated
// and scored as it always was, and picked from its start, passing over the
// moves tried. Where the scores hold, every evasion scoring more than the tie
// has been tried, and at a tie of 0, the last score, the rest come in the
// order where the picks leave the 0s.
static void TurnToFullList(EvasionCursor *cursor, const Position *position)
{
    MoveList &list = moveLists[cursor->ply];
    const int tie = list.entries[cursor->next].score;
    cursor->tried = cursor->next;
    for (int k = 0; k < cursor->tried; k++)
        cursor->done[k] = list.entries[k].move;
    GenerateMoves(position, cursor->ply);
    if (cursor->trial >= 0) {
        cursor->top = ScoreMovesBeforeTrial(cursor->trial, cursor->ply, cursor->hashMove);
        cursor->trial = -1;
    } else {
        cursor->top = ScoreMoves(cursor->ply, cursor->hashMove);
    }
    cursor->landing = cursor->evasions | (position->ep < 64 ? SquareBit(position->ep) : 0);
    cursor->king = position->king[position->side];
    if (cursor->scoresHold && tie == 0) {
        cursor->full = FULL_UNSCORED;
        cursor->next = ArrangeUnscored(list.entries, list.count);
        return;
    }
    cursor->full = FULL_PICKED;
    cursor->next = 0;
    cursor->picked = -1;
}

Move NextEvasion(EvasionCursor *cursor, const Position *position)
{
    MoveList &list = moveLists[cursor->ply];
    if (cursor->full == FULL_NOT_YET) {
        for (; cursor->next < list.count; cursor->next++) {
            const bool shared = SelectCandidate(list.entries, cursor->next, list.count);
            const Move move = list.entries[cursor->next].move;
            // MakeMove tests the king of a move given; only a tie needs to know.
            if (!shared) {
                cursor->next++;
                return move;
            }
            if (LeavesKingAttacked(position, move))
                continue;
            if (SharesItsScore(position, list, cursor->next)) {
                TurnToFullList(cursor, position);
                break;
            }
            cursor->next++;
            return move;
        }
        if (cursor->full == FULL_NOT_YET)
            return 0;
    }
    if (cursor->full == FULL_UNSCORED) {
        for (; cursor->next < list.count; cursor->next++) {
            const Move move = list.entries[cursor->next].move;
            if (MayEvade(cursor, move)) {
                cursor->next++;
                return move;
            }
        }
        return 0;
    }
    for (; cursor->next < list.count; cursor->next++) {
        const int i = cursor->next;
        // No score is negative: once a pick brings forward a 0, the rest are
        // all 0 and further picks would change nothing.
        if (cursor->picked != 0)
            cursor->picked =
                i == 0 ? PickFirstMove(cursor->ply, cursor->top) : PickNextMove(cursor->ply, i);
        const Move move = list.entries[i].move;
        if (!MayEvade(cursor, move))
            continue;
        int seen = 0;
        for (int k = 0; k < cursor->tried; k++)
            seen |= cursor->done[k] == move;
        if (seen)
            continue;
        cursor->next++;
        return move;
    }
    return 0;
}
