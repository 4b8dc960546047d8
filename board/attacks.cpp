// Who attacks a square, from the geometry tables: the attack set of a slider
// standing on the square, over the board's pieces, meets every slider that sees it.
#include "board/attacks.h"

#include "board/tables.h"

// A piece that leaves a square not between the king and an enemy slider with an
// otherwise clear line opens no line to the king; captures and the piece's
// arrival only block or remove attackers. So with the king not attacked, only
// the king's own moves, en passant and the pinned pieces need the test.
Bitboard FreeMovers(const Position *position)
{
    const int side = position->side, opp = position->opp;
    const int king = position->king[side];
    if (IsAttacked(position, king, opp))
        return 0;
    const Bitboard *bb = position->bb;
    const Bitboard occupied = ~bb[0];
    const Bitboard queens = bb[WQ | opp];
    Bitboard snipers =
        ((queens | bb[WR | opp]) & ROOK_RAYS[king]) | ((queens | bb[WB | opp]) & BISHOP_RAYS[king]);
    Bitboard pinned = 0;
    while (snipers) {
        const Bitboard between = BETWEEN[king][PopLowestBit(snipers)] & occupied;
        if ((between & (between - 1)) == 0)
            pinned |= between;
    }
    return bb[14 + side] & ~pinned & ~SQUARE_BIT[king];
}

// Stores FreeMovers for the position's depth.
void MarkFreeMovers(Position *position)
{
    position->freeMovers[position->undoCount] = FreeMovers(position);
}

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
