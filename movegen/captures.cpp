// The capture generator of the quiescence search: captures, promotions, en passant.
#include "movegen/generate.h"
#include "movegen/pawnmoves.h"

// Captures of every piece on the set: the opponent pieces its lines reach first;
// they come in target-square order.
template <bool straight, bool diagonal, class Writer>
static void EmitSliderCaptures(Writer &writer, const Position *position, Bitboard pieces,
                               int piece, Bitboard enemy, Bitboard occupied)
{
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

// The tactical moves of the side to move in their order: pawn captures, all
// promotions, en passant, then knight, bishop, rook, queen and king captures.
template <class Writer> static inline void EmitCaptures(Writer &writer, const Position *position)
{
    const int side = SideToMove<Writer>(position);
    // Read once: the list's stores may, for all the compiler knows, change the position.
    const Bitboard enemy = EnemyPieces<Writer>(position);
    const Bitboard occupied = ~position->bb[0];

    EmitPawnCaptures(writer, position);
    EmitPawnPromotions(writer, position);
    EmitEnPassant(writer, position);

    Bitboard knights = position->bb[WN | side];
    while (knights) {
        int from = PopLowestBit(knights);
        EmitTargets(writer, position, from, KNIGHT_ATTACKS[from] & enemy, WN | side);
    }

    EmitSliderCaptures<false, true>(writer, position, position->bb[WB | side], WB | side,
                                    enemy, occupied);
    EmitSliderCaptures<true, false>(writer, position, position->bb[WR | side], WR | side,
                                    enemy, occupied);
    EmitSliderCaptures<true, true>(writer, position, position->bb[WQ | side], WQ | side,
                                    enemy, occupied);

    int kingSquare = position->king[side];
    if (kingSquare < 64 && position->board[kingSquare] == (WK | side))
        EmitTargets(writer, position, kingSquare, KING_ATTACKS[kingSquare] & enemy, WK | side);
}

// Fills list ply with the tactical moves of the side to move, written by a copy
// of the generator for each side.
void GenerateCaptures(const Position *position, int ply)
{
    MoveList *list = &moveLists[ply];
    MoveEntry *next;
    if (position->side == WHITE) {
        ForSide<ListWriter, WHITE> writer = {{list->entries, list->entries + MOVE_LIST_CAPACITY}};
        EmitCaptures(writer, position);
        next = writer.next;
    } else {
        ForSide<ListWriter, BLACK> writer = {{list->entries, list->entries + MOVE_LIST_CAPACITY}};
        EmitCaptures(writer, position);
        next = writer.next;
    }
    list->count = (int32_t)(next - list->entries);
}
