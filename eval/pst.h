// Constant square tables of the evaluation, from White's point of view.
#pragma once
#include "board/types.h"

extern const int KING_MIDDLE_PST[64];
extern const int KING_END_PST[64];
extern const int PASSED_MIDDLE_PST[64];
extern const int PASSED_END_PST[64];
extern const int KNIGHT_PST[64];
extern const int BISHOP_PST[64];

// Not symmetric top to bottom: a pawn is worth most on the fourth rank, where
// it holds the centre, and gains nothing further up (passers are paid apart).
// Defined here so that the pawn evaluation can pack it at compile time.
// clang-format off
inline constexpr int PAWN_PST[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 2, 2, 2, 2, 0, 0,
    0, 2, 4, 6, 6, 4, 2, 0,
    0, 2, 6, 8, 8, 6, 2, 0,
    0, 2, 6, 6, 6, 6, 2, 0,
    0, 2, 2, 2, 2, 2, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

// Pawns of each colour in the centre: c4-f6 for White, c3-f5 for Black.
extern const Bitboard CENTRE_ZONE[2];
// Where a colour's knights and bishops count for outposts and holes.
extern const Bitboard OUTPOST_ZONE[2];
