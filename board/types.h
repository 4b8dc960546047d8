// Squares, colours, piece codes, move words and bitboard primitives.
#pragma once
#include <cstdint>

typedef uint64_t Bitboard;
typedef uint32_t Move;

enum { WHITE = 0, BLACK = 1 };
enum { NOPIECE = 0, WP = 2, BP, WN, BN, WB, BB, WR, BR, WQ, BQ, WK, BK };

const int NOSQUARE = 64;

// Defined here so that tables built by the compiler can read it.
inline constexpr int PIECE_VALUE[14] = {0,   0,   100, 100,  400,  400, 415,
                                        415, 600, 600, 1200, 1200, 0,   0};
extern const char PIECE_LETTER[14];
extern const uint8_t FLIP[64];
extern const char *const SQUARE_NAME[65];

// The set of one square, computed rather than loaded from SQUARE_BIT: a load
// could not be kept across stores to the board, which may change any memory as
// far as the compiler knows, and a constant square folds at compile time.
constexpr Bitboard SquareBit(int square) { return 0x8000000000000000ULL >> square; }

inline int ColourOf(int piece) { return piece & 1; }
inline int FileOf(int square) { return square & 7; }
inline int RowOf(int square) { return square >> 3; }
inline const char *SquareName(int square) { return SQUARE_NAME[square]; }

// Square s is bit 63 - s, so the lowest set bit is the highest square number.
// For 0 to 63, 63 - bit is 63 ^ bit, one instruction on the scan's register.
inline int PopLowestBit(Bitboard &set)
{
    if (set == 0)
        return NOSQUARE;
    int square = 63 ^ __builtin_ctzll(set);
    set &= set - 1;
    return square;
}

inline int PopCount(Bitboard set) { return __builtin_popcountll(set); }

inline Move ComposeMove(int from, int to, int piece, int captured, int promotion)
{
    return (Move)(from << 18 | to << 12 | piece << 8 | captured << 4 | promotion);
}
inline int MoveFrom(Move m) { return (m >> 18) & 63; }
inline int MoveTo(Move m) { return (m >> 12) & 63; }
inline int MovePiece(Move m) { return (m >> 8) & 15; }
inline int MoveCaptured(Move m) { return (m >> 4) & 15; }
inline int MovePromotion(Move m) { return m & 15; }

// Castling is the king's word to its target with the rook's square above the
// fields and the top bit set, so that a king that stays put or steps one square
// still castles, and no castling word reads as a capture.
const Move CASTLING_BIT = 1u << 31;
inline Move ComposeCastling(int from, int to, int king, int rookFrom)
{
    return ComposeMove(from, to, king, NOPIECE, NOPIECE) | (Move)rookFrom << 24 | CASTLING_BIT;
}
inline bool IsCastling(Move m)
{
    return (m & CASTLING_BIT) != 0;
}
inline int MoveRookFrom(Move m)
{
    return (m >> 24) & 63;
}
