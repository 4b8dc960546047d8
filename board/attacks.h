// Who attacks a square.
#pragma once
#include "board/position.h"
#include "board/tables.h"

// 1 when any piece of the colour attacks the square, whatever stands on it. Every
// kind is looked up and the sets are joined without branches: the answer is
// nearly always no, and then every test has to run anyway.
inline int IsAttacked(const Position *position, int square, int colour)
{
    // The colour's own sets sit at its offset from the White codes.
    const Bitboard *own = position->bb + colour;
    const Bitboard occupied = ~position->bb[0];
    const Bitboard queens = own[WQ];
    const Bitboard attackers =
        (PAWN_ATTACKS[1 - colour][square] & own[WP]) | (KNIGHT_ATTACKS[square] & own[WN]) |
        (KING_ATTACKS[square] & own[WK]) | (BishopAttacks(square, occupied) & (queens | own[WB])) |
        (RookAttacks(square, occupied) & (queens | own[WR]));
    return attackers != 0;
}

// 1 when the side to move's king is attacked.
inline int InCheck(const Position *position)
{
    return IsAttacked(position, position->king[position->side], position->opp);
}

Bitboard Attackers(const Position *position, int square, int colour);
