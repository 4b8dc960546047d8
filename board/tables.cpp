// Board geometry: the constant neighbour table and the bitboard tables derived from it.
#include "board/tables.h"

#include <cstdlib>

// One step from each square in each of 16 directions, NOSQUARE off the board.
// Directions 0..7 turn counter-clockwise from east (even: rook lines, odd:
// bishop lines); 8..15 are the knight jumps.
// clang-format off
const uint8_t NEXT_SQUARE[16][64] = {
    // 0: east, one row of the board a line
    { 1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64},
    // 1: north-east
    {64, 64, 64, 64, 64, 64, 64, 64,
      1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64},
    // 2: north (toward rank 8)
    {64, 64, 64, 64, 64, 64, 64, 64,
      0,  1,  2,  3,  4,  5,  6,  7,
      8,  9, 10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23,
     24, 25, 26, 27, 28, 29, 30, 31,
     32, 33, 34, 35, 36, 37, 38, 39,
     40, 41, 42, 43, 44, 45, 46, 47,
     48, 49, 50, 51, 52, 53, 54, 55},
    // 3: north-west
    {64, 64, 64, 64, 64, 64, 64, 64,
     64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54},
    // 4: west
    {64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62},
    // 5: south-west
    {64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 6: south (toward rank 1)
    { 8,  9, 10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23,
     24, 25, 26, 27, 28, 29, 30, 31,
     32, 33, 34, 35, 36, 37, 38, 39,
     40, 41, 42, 43, 44, 45, 46, 47,
     48, 49, 50, 51, 52, 53, 54, 55,
     56, 57, 58, 59, 60, 61, 62, 63,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 7: south-east
    { 9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 8: knight jump +2 file, -1 row
    {64, 64, 64, 64, 64, 64, 64, 64,
      2,  3,  4,  5,  6,  7, 64, 64,
     10, 11, 12, 13, 14, 15, 64, 64,
     18, 19, 20, 21, 22, 23, 64, 64,
     26, 27, 28, 29, 30, 31, 64, 64,
     34, 35, 36, 37, 38, 39, 64, 64,
     42, 43, 44, 45, 46, 47, 64, 64,
     50, 51, 52, 53, 54, 55, 64, 64},
    // 9: knight jump +1 file, -2 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
      1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64},
    // 10: knight jump -1 file, -2 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
     64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46},
    // 11: knight jump -2 file, -1 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64,  0,  1,  2,  3,  4,  5,
     64, 64,  8,  9, 10, 11, 12, 13,
     64, 64, 16, 17, 18, 19, 20, 21,
     64, 64, 24, 25, 26, 27, 28, 29,
     64, 64, 32, 33, 34, 35, 36, 37,
     64, 64, 40, 41, 42, 43, 44, 45,
     64, 64, 48, 49, 50, 51, 52, 53},
    // 12: knight jump -2 file, +1 row
    {64, 64,  8,  9, 10, 11, 12, 13,
     64, 64, 16, 17, 18, 19, 20, 21,
     64, 64, 24, 25, 26, 27, 28, 29,
     64, 64, 32, 33, 34, 35, 36, 37,
     64, 64, 40, 41, 42, 43, 44, 45,
     64, 64, 48, 49, 50, 51, 52, 53,
     64, 64, 56, 57, 58, 59, 60, 61,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 13: knight jump -1 file, +2 row
    {64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62,
     64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 14: knight jump +1 file, +2 row
    {17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 15: knight jump +2 file, +1 row
    {10, 11, 12, 13, 14, 15, 64, 64,
     18, 19, 20, 21, 22, 23, 64, 64,
     26, 27, 28, 29, 30, 31, 64, 64,
     34, 35, 36, 37, 38, 39, 64, 64,
     42, 43, 44, 45, 46, 47, 64, 64,
     50, 51, 52, 53, 54, 55, 64, 64,
     58, 59, 60, 61, 62, 63, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
};
// clang-format on

Bitboard SQUARE_BIT[64];
Bitboard SQUARE_CLEAR[64];
Bitboard SPAN_NORTH[64];
Bitboard SPAN_SOUTH[64];
Bitboard PAWN_ATTACKS[2][64];
Bitboard KNIGHT_ATTACKS[64];
Bitboard KING_ATTACKS[64];
Bitboard BISHOP_RAYS[64];
Bitboard ROOK_RAYS[64];
Bitboard QUEEN_RAYS[64];
Bitboard BETWEEN[64][64];
int DISTANCE[64][64];
Bitboard PAWN_SQUARE[2][64];

// ORs the neighbours of a square over a list of directions.
static Bitboard StepSet(int square, const int *directions, int count)
{
    Bitboard set = 0;
    for (int i = 0; i < count; i++) {
        int target = NEXT_SQUARE[directions[i]][square];
        if (target != NOSQUARE)
            set |= SQUARE_BIT[target];
    }
    return set;
}

// Walks one ray from a square to the edge, filling BETWEEN and returning the ray.
static Bitboard WalkRay(int square, int direction)
{
    Bitboard passed = 0;
    for (int t = NEXT_SQUARE[direction][square]; t != NOSQUARE; t = NEXT_SQUARE[direction][t]) {
        BETWEEN[square][t] = passed;
        passed |= SQUARE_BIT[t];
    }
    return passed;
}

// One file wider on both sides, without wrapping between the a- and h-files.
static Bitboard Widen(Bitboard set)
{
    set |= (set & 0xFEFEFEFEFEFEFEFEULL) >> 1;
    set |= (set & 0x7F7F7F7F7F7F7F7FULL) << 1;
    return set;
}

// Builds every bitboard and distance table; called once at start-up.
void InitBitboards()
{
    static const int WHITE_PAWN_DIRS[] = {1, 3};
    static const int BLACK_PAWN_DIRS[] = {5, 7};
    static const int KNIGHT_DIRS[] = {8, 9, 10, 11, 12, 13, 14, 15};
    static const int KING_DIRS[] = {0, 1, 2, 3, 4, 5, 6, 7};

    // Step 1. Single squares.
    for (int s = 0; s < 64; s++) {
        SQUARE_BIT[s] = 0x8000000000000000ULL >> s;
        SQUARE_CLEAR[s] = ~SQUARE_BIT[s];
    }

    // Step 2. File spans ahead of a pawn.
    for (int s = 0; s < 64; s++) {
        SPAN_SOUTH[s] = 0;
        SPAN_NORTH[s] = 0;
        for (int k = 1; k <= 7; k++) {
            SPAN_SOUTH[s] |= SQUARE_BIT[s] >> (8 * k);
            SPAN_NORTH[s] |= SQUARE_BIT[s] << (8 * k);
        }
    }

    // Step 3. Leaper attacks, slider rays and the squares between.
    for (int s = 0; s < 64; s++) {
        PAWN_ATTACKS[WHITE][s] = StepSet(s, WHITE_PAWN_DIRS, 2);
        PAWN_ATTACKS[BLACK][s] = StepSet(s, BLACK_PAWN_DIRS, 2);
        KNIGHT_ATTACKS[s] = StepSet(s, KNIGHT_DIRS, 8);
        KING_ATTACKS[s] = StepSet(s, KING_DIRS, 8);
        for (int t = 0; t < 64; t++)
            BETWEEN[s][t] = 0;
        BISHOP_RAYS[s] = WalkRay(s, 1) | WalkRay(s, 3) | WalkRay(s, 5) | WalkRay(s, 7);
        ROOK_RAYS[s] = WalkRay(s, 0) | WalkRay(s, 2) | WalkRay(s, 4) | WalkRay(s, 6);
        QUEEN_RAYS[s] = BISHOP_RAYS[s] | ROOK_RAYS[s];
    }

    // Step 4. King distances.
    for (int s = 0; s < 64; s++)
        for (int t = 0; t < 64; t++) {
            int files = abs(FileOf(s) - FileOf(t));
            int rows = abs(RowOf(s) - RowOf(t));
            DISTANCE[s][t] = files > rows ? files : rows;
        }

    // Step 5. Rule-of-the-square regions, as plain rows to promotion.
    for (int s = 0; s < 64; s++) {
        Bitboard black = SPAN_SOUTH[s] | SQUARE_BIT[s];
        for (int i = 0; i < 7 - RowOf(s); i++)
            black = Widen(black);
        PAWN_SQUARE[BLACK][s] = black;
        Bitboard white = SPAN_NORTH[s] | SQUARE_BIT[s];
        for (int i = 0; i < RowOf(s); i++)
            white = Widen(white);
        PAWN_SQUARE[WHITE][s] = white;
    }
}
