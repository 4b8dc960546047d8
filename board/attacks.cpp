// Who attacks a square, from the geometry tables: a slider attacks when the square
// lies on its empty-board line and nothing stands between.
#include "board/attacks.h"

#include "board/tables.h"

// 1 when any piece of the colour attacks the square, whatever stands on it.
// Cheapest tests first, and piece kinds absent from the counts are skipped.
int IsAttacked(const Position *position, int square, int colour)
{
    const Bitboard *bb = position->bb;
    Bitboard occupied = ~bb[0];
    if (PAWN_ATTACKS[1 - colour][square] & bb[WP | colour])
        return 1;
    if (position->count[WN | colour] != 0 && (KNIGHT_ATTACKS[square] & bb[WN | colour]))
        return 1;
    if (KING_ATTACKS[square] & bb[WK | colour])
        return 1;
    if (position->count[WQ | colour] + position->count[WB | colour] != 0) {
        Bitboard sliders = (bb[WQ | colour] | bb[WB | colour]) & BISHOP_RAYS[square];
        while (sliders) {
            int from = PopLowestBit(sliders);
            if ((BETWEEN[from][square] & occupied) == 0)
                return 1;
        }
    }
    if (position->count[WQ | colour] + position->count[WR | colour] != 0) {
        Bitboard sliders = (bb[WQ | colour] | bb[WR | colour]) & ROOK_RAYS[square];
        while (sliders) {
            int from = PopLowestBit(sliders);
            if ((BETWEEN[from][square] & occupied) == 0)
                return 1;
        }
    }
    return 0;
}

// 1 when the side to move's king is attacked.
int InCheck(const Position *position)
{
    return IsAttacked(position, position->king[position->side], position->opp);
}

// The squares of every piece of the colour that attacks the square (no x-rays).
Bitboard Attackers(const Position *position, int square, int colour)
{
    const Bitboard *bb = position->bb;
    Bitboard occupied = ~bb[0];
    Bitboard attackers = (PAWN_ATTACKS[1 - colour][square] & bb[WP | colour]) |
                         (KNIGHT_ATTACKS[square] & bb[WN | colour]) |
                         (KING_ATTACKS[square] & bb[WK | colour]);
    Bitboard sliders = (bb[WQ | colour] | bb[WB | colour]) & BISHOP_RAYS[square];
    while (sliders) {
        int from = PopLowestBit(sliders);
        if ((BETWEEN[from][square] & occupied) == 0)
            attackers |= SQUARE_BIT[from];
    }
    sliders = (bb[WQ | colour] | bb[WR | colour]) & ROOK_RAYS[square];
    while (sliders) {
        int from = PopLowestBit(sliders);
        if ((BETWEEN[from][square] & occupied) == 0)
            attackers |= SQUARE_BIT[from];
    }
    return attackers;
}
