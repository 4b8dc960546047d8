// Placeholder until this module is written.
#include "board/types.h"
const int PIECE_VALUE[14] = {0, 0, 100, 100, 400, 400, 415, 415, 600, 600, 1200, 1200, 0, 0};
const char PIECE_LETTER[14] = {' ', ' ', 'P', 'p', 'N', 'n', 'B', 'b', 'R', 'r', 'Q', 'q', 'K', 'k'};
const uint8_t FLIP[64] = {0};
const char *const SQUARE_NAME[65] = {0};
const uint8_t BITSCAN_TABLE[64] = {0};
int PopLowestBitFolded(Bitboard &set) { return PopLowestBit(set); }
int PopCountParallel(Bitboard set) { return PopCount(set); }
