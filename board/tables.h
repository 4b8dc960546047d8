// Geometry tables, built once by InitBitboards at start-up.
#pragma once
#include "board/types.h"

extern const uint8_t NEXT_SQUARE[16][64];

extern Bitboard SQUARE_BIT[64];
extern Bitboard SQUARE_CLEAR[64];
extern Bitboard SPAN_NORTH[64];
extern Bitboard SPAN_SOUTH[64];
extern Bitboard PAWN_ATTACKS[2][64];
extern Bitboard KNIGHT_ATTACKS[64];
extern Bitboard KING_ATTACKS[64];
extern Bitboard BISHOP_RAYS[64];
extern Bitboard ROOK_RAYS[64];
extern Bitboard QUEEN_RAYS[64];
extern Bitboard BETWEEN[64][64];
extern int DISTANCE[64][64];
extern Bitboard PAWN_SQUARE[2][64];

void InitBitboards();
