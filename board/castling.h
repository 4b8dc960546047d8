// Where castling's king and rook start and land, kept per position so that every
// part of the engine castles from the same squares.
#pragma once
#include "board/types.h"

// Right r is bit 1 << r of the castling flags: 2 * colour for the king side,
// 2 * colour + 1 for the queen side.
constexpr int CastlingRight(int colour, bool kingSide)
{
    return 2 * colour + (kingSide ? 0 : 1);
}

// The right a castling word uses: the rook's side of the king.
inline int CastlingRightOf(Move move)
{
    return CastlingRight(ColourOf(MovePiece(move)), MoveRookFrom(move) > MoveFrom(move));
}

// Lifting a rook at the edge of its row opens no line along the row.
constexpr bool AtRowEdge(int square)
{
    return (square & 7) == 0 || (square & 7) == 7;
}

struct CastlingRecord {
    // By right: the squares that must be empty (between king and target and
    // between rook and target, targets included, the king and rook themselves
    // excepted), the squares the king stands on and passes, start to target, and
    // those of them a step from its start.
    Bitboard empty[4];
    Bitboard path[4];
    Bitboard kingSteps[4];
    uint8_t kingFrom[2];
    uint8_t kingTo[4];
    uint8_t rookFrom[4];
    uint8_t rookTo[4];
    // By square: the rights a move from or to it leaves.
    uint8_t rightsMask[64];
    // The squares whose rightsMask entry clears a right.
    Bitboard rightsSquares;
    // Kings on e1 and e8, rooks in the corners.
    bool standard;
};

// The squares of one row from a to b, both included, in either direction.
constexpr Bitboard RowSpan(int a, int b)
{
    Bitboard set = 0;
    for (int s = a < b ? a : b; s <= (a < b ? b : a); s++)
        set |= SquareBit(s);
    return set;
}

// The record for kings on whiteKing and blackKing and the rooks of the four
// rights; the king lands on the g- or c-file, the rook beside it.
constexpr CastlingRecord MakeCastlingRecord(int whiteKing, int blackKing, const int rooks[4])
{
    CastlingRecord record{};
    record.kingFrom[WHITE] = (uint8_t)whiteKing;
    record.kingFrom[BLACK] = (uint8_t)blackKing;
    for (int s = 0; s < 64; s++)
        record.rightsMask[s] = 0xFF;
    for (int r = 0; r < 4; r++) {
        const int king = record.kingFrom[r / 2], rook = rooks[r], row = king & ~7;
        const int kingTo = row + (r % 2 == 0 ? 6 : 2), rookTo = row + (r % 2 == 0 ? 5 : 3);
        record.kingTo[r] = (uint8_t)kingTo;
        record.rookFrom[r] = (uint8_t)rook;
        record.rookTo[r] = (uint8_t)rookTo;
        record.empty[r] =
            (RowSpan(king, kingTo) | RowSpan(rook, rookTo)) & ~SquareBit(king) & ~SquareBit(rook);
        record.path[r] = RowSpan(king, kingTo);
        record.kingSteps[r] = record.path[r] & (RowSpan(king - 1, king + 1) & ~SquareBit(king));
        record.rightsMask[king] &= (uint8_t) ~(1 << r);
        record.rightsMask[rook] &= (uint8_t) ~(1 << r);
    }
    for (int s = 0; s < 64; s++)
        if (record.rightsMask[s] != 0xFF)
            record.rightsSquares |= SquareBit(s);
    record.standard = whiteKing == 60 && blackKing == 4 && rooks[0] == 63 && rooks[1] == 56 &&
                      rooks[2] == 7 && rooks[3] == 0;
    return record;
}

constexpr int STANDARD_ROOKS[4] = {63, 56, 7, 0};
constexpr CastlingRecord STANDARD_CASTLING = MakeCastlingRecord(60, 4, STANDARD_ROOKS);

// Fills the record for kings on kingFrom (by colour) and rooks on rookFrom (by right).
inline void SetCastling(CastlingRecord *record, const int kingFrom[2], const int rookFrom[4])
{
    *record = MakeCastlingRecord(kingFrom[WHITE], kingFrom[BLACK], rookFrom);
}
