// Tests of a move read from the position before it is made: whether it gives
// check, whether it would leave the mover's king attacked, and the squares that
// answer a check. The searches pass over moves with them without making them.
#pragma once
#include "board/position.h"
#include "board/tables.h"

// Whether a move that does not castle gives check; exact for every legal such move.
int CaptureGivesCheck(const Position *position, Move move);

// What the check test of a capture reads besides the tables, worked out at the
// first test that needs it: the enemy king's square, and the squares standing
// alone between one of the side to move's sliders and that king, from which a
// piece of that side uncovers a check by leaving.
struct CheckSquares {
    int found;
    int king;
    Bitboard discoverers;
};
void FindCheckSquares(const Position *position, CheckSquares *squares);

// By piece code, the squares from which the piece attacks a king on a square,
// over an empty board.
inline const Bitboard *const CHECK_REACH[14] = {
    nullptr,        nullptr,     PAWN_ATTACKS[BLACK], PAWN_ATTACKS[WHITE], KNIGHT_ATTACKS,
    KNIGHT_ATTACKS, BISHOP_RAYS, BISHOP_RAYS,         ROOK_RAYS,           ROOK_RAYS,
    QUEEN_RAYS,     QUEEN_RAYS,  KING_ATTACKS,        KING_ATTACKS};

// CaptureGivesCheck for a capture or promotion in a position whose side not to
// move is not in check, from the squares of that position (found = 0 before its
// first test). A capture other than en passant only empties its from square, so
// it checks when the piece attacks the king from its target over the board as
// it stands (a slider passing over its from square would have attacked the king
// from there), or when it leaves a lone square: its target, held by the enemy,
// cannot lie on that line. Promotions and en passant take the full test.
inline int CaptureGivesCheckFrom(const Position *position, CheckSquares *squares, Move move)
{
    const int piece = MovePiece(move), to = MoveTo(move);
    // The en passant square is empty: only en passant captures there.
    if (MovePromotion(move) || to == position->ep)
        return CaptureGivesCheck(position, move);
    if (!squares->found)
        FindCheckSquares(position, squares);
    if (squares->discoverers & SquareBit(MoveFrom(move)))
        return 1;
    // The leapers' squares have nothing between them and the king.
    const int king = squares->king;
    return (CHECK_REACH[piece][king] & SquareBit(to)) && !(BETWEEN[king][to] & ~position->bb[0]);
}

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
