// Constant tables of the encodings and the portable forms of the bit primitives.
#include "board/types.h"

const char PIECE_LETTER[14] = {' ', ' ', 'P', 'p', 'N', 'n', 'B',
                               'b', 'R', 'r', 'Q', 'q', 'K', 'k'};

// Same file on the mirrored rank: s XOR 56.
const uint8_t FLIP[64] = {56, 57, 58, 59, 60, 61, 62, 63, 48, 49, 50, 51, 52, 53, 54, 55, //
                          40, 41, 42, 43, 44, 45, 46, 47, 32, 33, 34, 35, 36, 37, 38, 39, //
                          24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21, 22, 23, //
                          8,  9,  10, 11, 12, 13, 14, 15, 0,  1,  2,  3,  4,  5,  6,  7};

const char *const SQUARE_NAME[65] = {
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8", "a7", "b7", "c7", "d7", "e7",
    "f7", "g7", "h7", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6", "a5", "b5",
    "c5", "d5", "e5", "f5", "g5", "h5", "a4", "b4", "c4", "d4", "e4", "f4", "g4",
    "h4", "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a2", "b2", "c2", "d2",
    "e2", "f2", "g2", "h2", "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "NF"};

// 63 minus the bit index of the folding scan, so the lookup yields squares directly.
const uint8_t BITSCAN_TABLE[64] = {
    0,  33, 60, 31, 4,  49, 52, 30, 3,  39, 13, 54, 8,  44, 42, 29, //
    2,  34, 61, 10, 12, 40, 22, 45, 7,  35, 62, 20, 17, 36, 63, 28, //
    1,  32, 5,  59, 58, 14, 9,  57, 48, 11, 51, 23, 56, 21, 18, 47, //
    38, 6,  15, 50, 53, 24, 55, 19, 43, 16, 25, 41, 46, 26, 27, 37};

// Removes the lowest set bit and returns its square by the folding multiply.
int PopLowestBitFolded(Bitboard &set)
{
    if (set == 0)
        return NOSQUARE;
    Bitboard below = set ^ (set - 1);
    uint32_t folded = (uint32_t)below ^ (uint32_t)(below >> 32);
    int square = BITSCAN_TABLE[(uint32_t)(folded * 0x78291ACFu) >> 26];
    set &= set - 1;
    return square;
}

// Counts the members of a set without branches beyond the empty test.
int PopCountParallel(Bitboard set)
{
    if (set == 0)
        return 0;
    set = set - ((set >> 1) & 0x5555555555555555ULL);
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    uint32_t sum = (uint32_t)set + (uint32_t)(set >> 32);
    sum = (sum & 0x0F0F0F0F) + ((sum >> 4) & 0x0F0F0F0F);
    sum += sum >> 8;
    sum += sum >> 16;
    return (int)(sum & 0xFF);
}
