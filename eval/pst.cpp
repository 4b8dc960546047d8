// Constant square tables of the evaluation, written from White's point of view:
// rank 8 first, files a to h, so the first row holds squares a8..h8.
#include "eval/pst.h"

// clang-format off

// The king keeps behind its pawns while the opponent still has pieces; b1, c1
// and g1 are the castled squares, a1 and h1 a step short of them.
const int KING_MIDDLE_PST[64] = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
     10,  30,  30, -20, -20, -20,  30,  10,
};

// In the ending the king heads for the centre: 10 per file and row away from the edge.
const int KING_END_PST[64] = {
    -30, -20, -10,   0,   0, -10, -20, -30,
    -20, -10,   0,  10,  10,   0, -10, -20,
    -10,   0,  10,  20,  20,  10,   0, -10,
      0,  10,  20,  30,  30,  20,  10,   0,
      0,  10,  20,  30,  30,  20,  10,   0,
    -10,   0,  10,  20,  20,  10,   0, -10,
    -20, -10,   0,  10,  10,   0, -10, -20,
    -30, -20, -10,   0,   0, -10, -20, -30,
};

// Passed-pawn bonus weighted by the opponent's pieces; it grows by rank only.
const int PASSED_MIDDLE_PST[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    60, 60, 60, 60, 60, 60, 60, 60,
    50, 50, 50, 50, 50, 50, 50, 50,
    40, 40, 40, 40, 40, 40, 40, 40,
    30, 30, 30, 30, 30, 30, 30, 30,
    20, 20, 20, 20, 20, 20, 20, 20,
    10, 10, 10, 10, 10, 10, 10, 10,
     0,  0,  0,  0,  0,  0,  0,  0,
};

// Passed-pawn bonus weighted by the opponent's missing pieces: twice the middle one.
const int PASSED_END_PST[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,
    120, 120, 120, 120, 120, 120, 120, 120,
    100, 100, 100, 100, 100, 100, 100, 100,
     80,  80,  80,  80,  80,  80,  80,  80,
     60,  60,  60,  60,  60,  60,  60,  60,
     40,  40,  40,  40,  40,  40,  40,  40,
     20,  20,  20,  20,  20,  20,  20,  20,
      0,   0,   0,   0,   0,   0,   0,   0,
};

const int KNIGHT_PST[64] = {
    -12, -8, -4,  0,  0, -4, -8, -12,
     -8, -4,  0,  4,  4,  0, -4,  -8,
     -4,  0,  4,  8,  8,  4,  0,  -4,
      0,  4,  8, 12, 12,  8,  4,   0,
      0,  4,  8, 12, 12,  8,  4,   0,
     -4,  0,  4,  8,  8,  4,  0,  -4,
     -8, -4,  0,  4,  4,  0, -4,  -8,
    -12, -8, -4,  0,  0, -4, -8, -12,
};

const int BISHOP_PST[64] = {
    -9, -6, -3, 0, 0, -3, -6, -9,
    -6, -3,  0, 3, 3,  0, -3, -6,
    -3,  0,  3, 6, 6,  3,  0, -3,
     0,  3,  6, 9, 9,  6,  3,  0,
     0,  3,  6, 9, 9,  6,  3,  0,
    -3,  0,  3, 6, 6,  3,  0, -3,
    -6, -3,  0, 3, 3,  0, -3, -6,
    -9, -6, -3, 0, 0, -3, -6, -9,
};
// clang-format on

const Bitboard CENTRE_ZONE[2] = {0x00003C3C3C000000ULL, 0x0000003C3C3C0000ULL};
const Bitboard OUTPOST_ZONE[2] = {0x00183C7E3C000000ULL, 0x0000003C7E3C1800ULL};
