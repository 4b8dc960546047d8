// Who attacks a square, from the geometry tables: the attack set of a slider
// standing on the square, over the board's pieces, meets every slider that sees it.
#include "board/attacks.h"

#include "board/tables.h"

// The squares of every piece of the colour that attacks the square (no x-rays).
Bitboard Attackers(const Position *position, int square, int colour)
{
    const Bitboard *bb = position->bb;
    const Bitboard occupied = ~bb[0];
    const Bitboard queens = bb[WQ | colour];
    return (PAWN_ATTACKS[1 - colour][square] & bb[WP | colour]) |
           (KNIGHT_ATTACKS[square] & bb[WN | colour]) | (KING_ATTACKS[square] & bb[WK | colour]) |
           (BishopAttacks(square, occupied) & (queens | bb[WB | colour])) |
           (RookAttacks(square, occupied) & (queens | bb[WR | colour]));
}
