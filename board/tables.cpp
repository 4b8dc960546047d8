// Placeholder until this module is written.
#include "board/tables.h"
const uint8_t NEXT_SQUARE[16][64] = {{0}};
Bitboard SQUARE_BIT[64], SQUARE_CLEAR[64], SPAN_NORTH[64], SPAN_SOUTH[64], PAWN_ATTACKS[2][64],
    KNIGHT_ATTACKS[64], KING_ATTACKS[64], BISHOP_RAYS[64], ROOK_RAYS[64], QUEEN_RAYS[64],
    BETWEEN[64][64], PAWN_SQUARE[2][64];
int DISTANCE[64][64];
void InitBitboards() {}
