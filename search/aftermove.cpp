// Tests of a move read from the position before it: whether it gives check and
// whether it would leave the mover's king attacked. The searches use them to
// pass over moves without making and unmaking them.
#include "board/tables.h"
#include "search/search.h"

// 1 when the square is attacked by the colour once the move is made. The
// occupancy and the sets of the mover and of its victim change in copies, as
// making the move would change them; castling is not covered.
static inline int AttackedAfterMove(const Position *position, Move move, int square, int colour)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int captured = MoveCaptured(move);
    int victimSquare = to;
    if ((piece == WP || piece == BP) && to == position->ep)
        victimSquare = piece == WP ? to + 8 : to - 8;
    const Bitboard occupied =
        (~position->bb[0] & SQUARE_CLEAR[from] & SQUARE_CLEAR[victimSquare]) | SQUARE_BIT[to];

    // The colour's pawns, knights, bishops, rooks, queens and king after the move.
    Bitboard sets[6];
    for (int type = 0; type < 6; type++)
        sets[type] = position->bb[WP + 2 * type + colour];
    if (ColourOf(piece) == colour) {
        const int placed = MovePromotion(move) ? MovePromotion(move) : piece;
        sets[(piece >> 1) - 1] ^= SQUARE_BIT[from];
        sets[(placed >> 1) - 1] ^= SQUARE_BIT[to];
    } else if (captured != NOPIECE) {
        sets[(captured >> 1) - 1] ^= SQUARE_BIT[victimSquare];
    }
    return ((PAWN_ATTACKS[1 - colour][square] & sets[0]) | (KNIGHT_ATTACKS[square] & sets[1]) |
            (KING_ATTACKS[square] & sets[5]) |
            (BishopAttacks(square, occupied) & (sets[2] | sets[4])) |
            (RookAttacks(square, occupied) & (sets[3] | sets[4]))) != 0;
}

int CaptureGivesCheck(const Position *position, Move move)
{
    return AttackedAfterMove(position, move, position->king[position->opp], position->side);
}

int LeavesKingAttacked(const Position *position, Move move)
{
    const int piece = MovePiece(move), from = MoveFrom(move), to = MoveTo(move);
    const int c = ColourOf(piece);
    const int king = piece == WK || piece == BK;
    // Castling (the only king move of two squares) is left to MakeMove.
    if (king && !MoveCaptured(move) && (to - from == 2 || from - to == 2))
        return 0;
    return AttackedAfterMove(position, move, king ? to : position->king[c], 1 - c);
}
