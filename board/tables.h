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
// The empty-board ray of each of the eight line directions of NEXT_SQUARE.
extern Bitboard DIRECTION_RAYS[8][64];
extern Bitboard BETWEEN[64][64];
extern int DISTANCE[64][64];
extern Bitboard PAWN_SQUARE[2][64];

// The slider attack sets by multiply-and-shift lookup: the blockers on the
// piece's lines, times the square's multiplier, pick one precomputed set.
struct SliderMagic {
    Bitboard mask;
    Bitboard magic;
    const Bitboard *attacks;
    int shift;
};

extern SliderMagic BISHOP_MAGIC[64];
extern SliderMagic ROOK_MAGIC[64];

// Squares a bishop on the square reaches, up to and including the first piece on each line.
inline Bitboard BishopAttacks(int square, Bitboard occupied)
{
    const SliderMagic &m = BISHOP_MAGIC[square];
    return m.attacks[((occupied & m.mask) * m.magic) >> m.shift];
}

// Squares a rook on the square reaches, up to and including the first piece on each line.
inline Bitboard RookAttacks(int square, Bitboard occupied)
{
    const SliderMagic &m = ROOK_MAGIC[square];
    return m.attacks[((occupied & m.mask) * m.magic) >> m.shift];
}

void InitBitboards();
