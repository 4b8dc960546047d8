// Tests of a move read from the position before it: whether it gives check and
// whether it would leave the mover's king attacked.
#include "board/checks.h"

#include "board/attacks.h"
#include "board/tables.h"

// What reaches a square by piece kind, for pieces of one colour and an occupancy.
struct Reach {
    Bitboard pawn, knight, diagonal, straight, king;
};

static inline Reach ReachOf(int square, int colour, Bitboard occupied)
{
    return {PAWN_ATTACKS[1 - colour][square], KNIGHT_ATTACKS[square],
            BishopAttacks(square, occupied), RookAttacks(square, occupied), KING_ATTACKS[square]};
}

// The pieces of the sets (those of one colour) that the reach finds.
static inline Bitboard Attackers(const Reach &reach, const Bitboard *own)
{
    return (reach.pawn & own[WP]) | (reach.knight & own[WN]) | (reach.king & own[WK]) |
           (reach.diagonal & (own[WB] | own[WQ])) | (reach.straight & (own[WR] | own[WQ]));
}

// The square the move empties of its victim (behind the target for en
// passant), and the occupancy once the move is made, castling aside.
static inline Bitboard OccupiedAfter(const Position *position, Move move, int *victimSquare)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    *victimSquare = to;
    if ((piece == WP || piece == BP) && to == position->ep)
        *victimSquare = piece == WP ? to + 8 : to - 8;
    return (~position->bb[0] & SQUARE_CLEAR[from] & SQUARE_CLEAR[*victimSquare]) | SQUARE_BIT[to];
}

// The enemy king's attackers once the move is made, the mover counted from its
// new square as what it becomes.
int CaptureGivesCheck(const Position *position, Move move)
{
    int victimSquare;
    const Bitboard occupied = OccupiedAfter(position, move, &victimSquare);
    const int us = position->side, king = position->king[position->opp];
    const Bitboard *own = position->bb + us;
    const Bitboard from = SQUARE_BIT[MoveFrom(move)], to = SQUARE_BIT[MoveTo(move)];
    // Our pieces as they stand once the move is made, apart from the mover,
    // which counts from its new square as the piece it becomes.
    Bitboard leapers = (PAWN_ATTACKS[1 - us][king] & own[WP]) | (KNIGHT_ATTACKS[king] & own[WN]) |
                       (KING_ATTACKS[king] & own[WK]);
    Bitboard diagonal = own[WB] | own[WQ], straight = own[WR] | own[WQ];
    const int placed = MovePromotion(move) ? MovePromotion(move) : MovePiece(move);
    switch (placed & ~1) {
    case WP:
        leapers |= PAWN_ATTACKS[1 - us][king] & to;
        break;
    case WN:
        leapers |= KNIGHT_ATTACKS[king] & to;
        break;
    case WB:
        diagonal |= to;
        break;
    case WR:
        straight |= to;
        break;
    case WQ:
        diagonal |= to;
        straight |= to;
        break;
    default:
        leapers |= KING_ATTACKS[king] & to;
    }
    // A slider lookup only where a slider stands on the king's lines.
    diagonal &= ~from & BISHOP_RAYS[king];
    straight &= ~from & ROOK_RAYS[king];
    return (leapers & ~from) || (diagonal && (BishopAttacks(king, occupied) & diagonal)) ||
           (straight && (RookAttacks(king, occupied) & straight));
}

// The sets CaptureGivesCheckFrom reads; a slider of ours that sees the king
// already (only a FEN can set that up) finds no lone piece in between.
void FindCheckSquares(const Position *position, CheckSquares *squares)
{
    const int us = position->side, king = position->king[position->opp];
    const Bitboard *own = position->bb + us;
    squares->found = 1;
    squares->king = king;
    Bitboard snipers =
        ((own[WQ] | own[WR]) & ROOK_RAYS[king]) | ((own[WQ] | own[WB]) & BISHOP_RAYS[king]);
    const Bitboard occupied = ~position->bb[0];
    // Enemy pieces among them do no harm: the tests read only our from squares.
    Bitboard alone = 0;
    while (snipers) {
        const Bitboard between = BETWEEN[king][PopLowestBit(snipers)] & occupied;
        if ((between & (between - 1)) == 0)
            alone |= between;
    }
    squares->discoverers = alone;
}

// The attackers of the mover's king once the move is made, the victim excluded.
int LeavesKingAttacked(const Position *position, Move move)
{
    const int piece = MovePiece(move), to = MoveTo(move);
    const int c = ColourOf(piece);
    const int king = piece == WK || piece == BK;
    if (IsCastling(move))
        return 0;
    int victimSquare;
    const Bitboard occupied = OccupiedAfter(position, move, &victimSquare);
    const Reach reach = ReachOf(king ? to : position->king[c], 1 - c, occupied);
    // The victim, whatever its kind, attacks nothing any more.
    return (Attackers(reach, position->bb + 1 - c) & SQUARE_CLEAR[victimSquare]) != 0;
}

// The checker's square and those between it and the king, when one piece checks.
Bitboard EvasionSquares(const Position *position)
{
    const int king = position->king[position->side];
    const Bitboard checkers = Attackers(position, king, position->opp);
    if (checkers & (checkers - 1))
        return 0;
    Bitboard rest = checkers;
    return checkers | BETWEEN[king][PopLowestBit(rest)];
}
