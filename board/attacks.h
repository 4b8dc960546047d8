// Who attacks a square.
#pragma once
#include "board/position.h"
#include "board/tables.h"

// 1 when any piece of the colour attacks the square, whatever stands on it, with
// the sliders' lines blocked by the occupied squares given. The leapers are
// joined without branches; a slider lookup is made only when a slider of its
// kind stands on one of the square's lines.
inline int IsAttackedOver(const Position *position, int square, int colour, Bitboard occupied)
{
    // The colour's own sets sit at its offset from the White codes.
    const Bitboard *own = position->bb + colour;
    const Bitboard leapers = (PAWN_ATTACKS[1 - colour][square] & own[WP]) |
                             (KNIGHT_ATTACKS[square] & own[WN]) | (KING_ATTACKS[square] & own[WK]);
    if (leapers)
        return 1;
    const Bitboard diagonal = (own[WQ] | own[WB]) & BISHOP_RAYS[square];
    if (diagonal && (BishopAttacks(square, occupied) & diagonal))
        return 1;
    const Bitboard straight = (own[WQ] | own[WR]) & ROOK_RAYS[square];
    return straight && (RookAttacks(square, occupied) & straight);
}

// IsAttackedOver the board as it stands.
inline int IsAttacked(const Position *position, int square, int colour)
{
    return IsAttackedOver(position, square, colour, ~position->bb[0]);
}

// 1 when the side to move's king is attacked.
inline int InCheck(const Position *position)
{
    return IsAttacked(position, position->king[position->side], position->opp);
}

Bitboard Attackers(const Position *position, int square, int colour);

// The pieces of the side to move whose moves need no king test: none when the
// king is attacked, otherwise every piece but the king and those pinned to it.
Bitboard FreeMovers(const Position *position);
// Stores FreeMovers for the position's depth, for the makes from this position.
void MarkFreeMovers(Position *position);
