// The full generator's rules for one move word, in the generator's terms: its
// sets for the pieces that move, the board for what a move captures.
#include "movegen/pseudolegal.h"

#include "board/tables.h"
#include "movegen/movelist.h"
#include "movegen/pawnmoves.h"

// A pawn's move: a push, a double push, a capture, en passant, each promoting
// (to queen, rook, bishop or knight) exactly when it reaches the last rank.
static int IsPawnMove(const Position *position, int from, int to, int pawn, int captured,
                      int promotion)
{
    const int side = position->side;
    const uint8_t *board = position->board;
    const int ahead = side == WHITE ? -8 : 8;
    const int towardH = side == WHITE ? -7 : 9;
    const int towardA = side == WHITE ? -9 : 7;
    const int step = to - from;
    const bool promotes = (SquareBit(from) & (side == WHITE ? RANK_7_MASK : RANK_2_MASK)) != 0;
    if (promotes) {
        const int kind = promotion & ~1;
        if (!promotion || ColourOf(promotion) != side ||
            (kind != WQ && kind != WR && kind != WB && kind != WN))
            return 0;
    } else if (promotion) {
        return 0;
    }
    if (step == ahead)
        return board[to] == NOPIECE && captured == NOPIECE;
    if (step == 2 * ahead)
        return (SquareBit(from) & (side == WHITE ? RANK_2_MASK : RANK_7_MASK)) &&
               board[from + ahead] == NOPIECE && board[to] == NOPIECE && captured == NOPIECE;
    if (!(step == towardH && FileOf(from) != 7) && !(step == towardA && FileOf(from) != 0))
        return 0;
    if (position->bb[14 + position->opp] & SquareBit(to))
        return captured == board[to];
    // En passant, as EmitEnPassant finds it: onto the empty square just
    // passed by an enemy pawn, from a square holding the side's pawn.
    const int victim = WP | (1 - side);
    const int passed = side == WHITE ? to + 8 : to - 8;
    return to == position->ep && captured == victim && RowOf(to) == (side == WHITE ? 2 : 5) &&
           board[to] == NOPIECE && board[passed] == victim && board[from] == pawn;
}

// Castling as EmitCastlingMoves writes it: the king on its start square, the
// right, the rook on its square and the squares between empty.
static int CanCastle(const Position *position, Move move)
{
    const int side = position->side, from = MoveFrom(move), king = MovePiece(move);
    const CastlingRecord &castle = position->castle;
    if (king != (WK | side) || from != castle.kingFrom[side] || position->board[from] != king)
        return 0;
    const int right = CastlingRightOf(move);
    return move == ComposeCastling(from, castle.kingTo[right], king, castle.rookFrom[right]) &&
           (position->castling & (1 << right)) &&
           position->board[castle.rookFrom[right]] == (WR | side) &&
           (position->bb[0] & castle.empty[right]) == castle.empty[right];
}

int IsPseudoLegal(const Position *position, Move move)
{
    if (IsCastling(move))
        return CanCastle(position, move);
    // Any other word with bits above the fields was never composed.
    if (move >> 24)
        return 0;
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int captured = MoveCaptured(move), promotion = MovePromotion(move);
    const int side = position->side;
    if (piece < WP || piece > BK || ColourOf(piece) != side)
        return 0;
    const int kind = piece & ~1;
    const Bitboard target = SquareBit(to);
    if (position->bb[14 + side] & target)
        return 0;
    // The king moves from the king's square alone, as the generator has it.
    if (kind == WK) {
        if (promotion || captured != position->board[to])
            return 0;
        return from == position->king[side] && position->board[from] == piece &&
               (KING_ATTACKS[from] & target);
    }
    if (!(position->bb[piece] & SquareBit(from)))
        return 0;
    if (kind == WP)
        return IsPawnMove(position, from, to, piece, captured, promotion);
    if (promotion || captured != position->board[to])
        return 0;
    const Bitboard occupied = ~position->bb[0];
    switch (kind) {
    case WN:
        return (KNIGHT_ATTACKS[from] & target) != 0;
    case WB:
        return (BishopAttacks(from, occupied) & target) != 0;
    case WR:
        return (RookAttacks(from, occupied) & target) != 0;
    default: // the queen
        return ((BishopAttacks(from, occupied) | RookAttacks(from, occupied)) & target) != 0;
    }
}
