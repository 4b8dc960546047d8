// Constant square tables of the evaluation, from White's point of view.
#pragma once
#include "board/types.h"

extern const int KING_MIDDLE_PST[64];
extern const int KING_END_PST[64];
extern const int PASSED_MIDDLE_PST[64];
extern const int PASSED_END_PST[64];
extern const int KNIGHT_PST[64];
extern const int BISHOP_PST[64];
extern const int PAWN_PST[64];

// Pawns of each colour in the centre: c4-f6 for White, c3-f5 for Black.
extern const Bitboard CENTRE_ZONE[2];
// Where a colour's knights and bishops count for outposts and holes.
extern const Bitboard OUTPOST_ZONE[2];
