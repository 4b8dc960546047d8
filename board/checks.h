// Tests of a move read from the position before it is made: whether it gives
// check, whether it would leave the mover's king attacked, and the squares that
// answer a check. The searches pass over moves with them without making them.
#pragma once
#include "board/position.h"

// Whether a move that does not castle gives check; exact for every legal such move.
int CaptureGivesCheck(const Position *position, Move move);
// 1 when MakeMove would refuse the move because it leaves the mover's king
// attacked; 0 for castling, which MakeMove judges itself.
int LeavesKingAttacked(const Position *position, Move move);
// For a side in check: the squares where a move of a piece other than the king
// must land, the checker's and those between it and the king; none when two
// pieces check.
Bitboard EvasionSquares(const Position *position);
// LeavesKingAttacked for a side in check, given its EvasionSquares: a move of
// another piece landing elsewhere is refused without more (en passant aside,
// whose victim stands off the target).
inline int EvasionRefused(const Position *position, Move move, Bitboard evasions)
{
    const int piece = MovePiece(move), to = MoveTo(move);
    if (!(evasions & SquareBit(to))) {
        const bool king = piece == WK || piece == BK;
        const bool enPassant = (piece == WP || piece == BP) && to == position->ep;
        if (!king && !enPassant)
            return 1;
    }
    return LeavesKingAttacked(position, move);
}
