// The capture generator of the quiescence search: captures, promotions, en passant.
#include "movegen/generate.h"
#include "movegen/pawnmoves.h"

// Captures of every piece on the set: the opponent pieces its lines reach first;
// they come in target-square order.
template <bool straight, bool diagonal>
static void EmitSliderCaptures(ListWriter &writer, const Position *position, Bitboard pieces,
                               int piece)
{
    const Bitboard enemy = position->bb[14 + position->opp];
    const Bitboard occupied = ~position->bb[0];
    while (pieces) {
        const int from = PopLowestBit(pieces);
        Bitboard targets = 0;
        if (straight)
            targets |= RookAttacks(from, occupied);
        if (diagonal)
            targets |= BishopAttacks(from, occupied);
        EmitTargets(writer, position, from, targets & enemy, piece);
    }
}

// Captures of a knight or king on from.
static void EmitLeaperCaptures(ListWriter &writer, const Position *position, int from,
                               Bitboard targets, int piece)
{
    EmitTargets(writer, position, from, targets & position->bb[14 + position->opp], piece);
}

// Fills list ply with the tactical moves of the side to move: pawn captures,
// all promotions, en passant, then knight, bishop, rook, queen and king captures.
void GenerateCaptures(const Position *position, int ply)
{
    MoveList *list = &moveLists[ply];
    ListWriter writer = {list->entries, list->entries + MOVE_LIST_CAPACITY};
    int side = position->side;

    EmitPawnCaptures(writer, position);
    EmitPawnPromotions(writer, position);
    EmitEnPassant(writer, position);

    Bitboard knights = position->bb[WN | side];
    while (knights) {
        int from = PopLowestBit(knights);
        EmitLeaperCaptures(writer, position, from, KNIGHT_ATTACKS[from], WN | side);
    }

    EmitSliderCaptures<false, true>(writer, position, position->bb[WB | side], WB | side);
    EmitSliderCaptures<true, false>(writer, position, position->bb[WR | side], WR | side);
    EmitSliderCaptures<true, true>(writer, position, position->bb[WQ | side], WQ | side);

    int kingSquare = position->king[side];
    if (kingSquare < 64 && position->board[kingSquare] == (WK | side))
        EmitLeaperCaptures(writer, position, kingSquare, KING_ATTACKS[kingSquare], WK | side);
    list->count = (int32_t)(writer.next - list->entries);
}
