// The full pseudo-legal generator over any writer; legality is left to MakeMove.
#pragma once
#include "movegen/movelist.h"
#include "movegen/pawnmoves.h"

// Moves to the targets on one ray, nearest first, a square-number step apart,
// into a list. The targets of a ray run from the piece up to the first piece on
// it, so only the last can hold one: the board is read there alone. Each word is
// the last one with its target moved a step on, from the piece's word with its
// own square as the target (standing).
template <class Writer>
inline void EmitRay(Writer &writer, const uint8_t *board, Move standing, Bitboard targets, int step)
{
    if (targets == 0)
        return;
    const Move advance = (Move)step << 12;
    Move move = standing + advance;
    // One bit cleared a move counts the squares (the compiler does not make
    // a vector loop of it, as it did of a counted one).
    for (targets &= targets - 1; targets; targets &= targets - 1, move += advance)
        EmitWord(writer, move);
    EmitWord(writer, move | (Move)board[MoveTo(move)] << 4);
}

// Every slider of the set, each ray from the piece outward up to the first piece,
// which is included when it is the opponent's: rook lines east, north, west and
// south, then bishop lines north-east, north-west, south-west and south-east
// (the order of the directions of NEXT_SQUARE), as a queen walks them all. A
// writer that does not keep the order gets each piece's targets in one go, in
// pop order, from one place in the code.
template <bool straight, bool diagonal, class Writer>
inline void EmitSliders(Writer &writer, const Position *position, Bitboard pieces, int piece)
{
    Writer local = writer;
    const Bitboard own = position->bb[14 + SideToMove<Writer>(position)];
    const Bitboard occupied = ~position->bb[0];
    const uint8_t *board = position->board;
    while (pieces) {
        const int from = PopLowestBit(pieces);
        if constexpr (!Writer::KEEPS_ORDER) {
            const Bitboard targets = (straight ? RookAttacks(from, occupied) : 0) |
                                     (diagonal ? BishopAttacks(from, occupied) : 0);
            EmitTargets(local, position, from, targets & ~own, piece);
        } else {
            const Move standing = ComposeMove(from, from, piece, NOPIECE, NOPIECE);
            if (straight) {
                const Bitboard targets = RookAttacks(from, occupied) & ~own;
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[0][from], 1);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[2][from], -8);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[4][from], -1);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[6][from], 8);
            }
            if (diagonal) {
                const Bitboard targets = BishopAttacks(from, occupied) & ~own;
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[1][from], -7);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[3][from], -9);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[5][from], 7);
                EmitRay(local, board, standing, targets & DIRECTION_RAYS[7][from], 9);
            }
        }
    }
    writer = local;
}

// One move per square of the lookup set not held by the side itself.
template <class Writer>
inline void EmitLeaper(Writer &writer, const Position *position, int from, Bitboard targets,
                       int piece)
{
    EmitTargets(writer, position, from, targets & ~position->bb[14 + SideToMove<Writer>(position)],
                piece);
}

// The side's castling moves, king side first, from the squares of the record.
// The rights are trusted as far as the rook and king on their squares (a
// leniently read FEN may claim rights without them, and MakeMove would then move
// pieces that are not there); MakeMove tests the attacked squares.
template <class Writer>
inline __attribute__((always_inline)) void
EmitCastlingRight(Writer &writer, const Position *position, int side, const CastlingRecord &castle,
                  int right)
{
    if ((position->castling & (1 << right)) &&
        position->board[castle.rookFrom[right]] == (WR | side) &&
        (position->bb[0] & castle.empty[right]) == castle.empty[right])
        EmitCastling(writer, castle, right, WK | side);
}

template <class Writer>
inline __attribute__((always_inline)) void
EmitCastlingFrom(Writer &writer, const Position *position, int side, const CastlingRecord &castle)
{
    if (position->board[castle.kingFrom[side]] != (WK | side))
        return;
    EmitCastlingRight(writer, position, side, castle, CastlingRight(side, true));
    EmitCastlingRight(writer, position, side, castle, CastlingRight(side, false));
}

// The position's castling moves; the standard squares are the compiler's
// constants, as quick as if written out.
template <class Writer>
inline void EmitCastlingMoves(Writer &writer, const Position *position, int side)
{
    if (position->castle.standard)
        EmitCastlingFrom(writer, position, side, STANDARD_CASTLING);
    else
        EmitCastlingFrom(writer, position, side, position->castle);
}

// Hands every pseudo-legal move of the side to move to the writer: pawns in
// eight groups, knights, bishops, rooks, queens, the king, castling last. The
// search's move picking and the "list" output both see this order.
template <class Writer>
inline __attribute__((always_inline)) void GenerateMovesTo(Writer &writer, const Position *position)
{
    int side = SideToMove<Writer>(position);
    int pawn = WP | side;
    Bitboard empty = position->bb[0];
    int ahead = side == WHITE ? -8 : 8;

    // Step 1. Double pushes, then single pushes that do not promote.
    Bitboard pawns = position->bb[pawn];
    Bitboard start = pawns & (side == WHITE ? RANK_2_MASK : RANK_7_MASK);
    Bitboard doubles = ShiftSet(ShiftSet(start, ahead) & empty, ahead) & empty;
    EmitPawnPushes(writer, doubles, 2 * ahead, pawn);
    Bitboard singles =
        ShiftSet(pawns & ~(side == WHITE ? RANK_7_MASK : RANK_2_MASK), ahead) & empty;
    EmitPawnPushes(writer, singles, ahead, pawn);

    // Step 2. Captures, promotions, en passant.
    EmitPawnCaptures(writer, position);
    EmitPawnPromotions(writer, position);
    EmitEnPassant(writer, position);

    // Step 3. Knights.
    Bitboard knights = position->bb[WN | side];
    while (knights) {
        int from = PopLowestBit(knights);
        EmitLeaper(writer, position, from, KNIGHT_ATTACKS[from], WN | side);
    }

    // Step 4. Bishops, rooks, queens.
    EmitSliders<false, true>(writer, position, position->bb[WB | side], WB | side);
    EmitSliders<true, false>(writer, position, position->bb[WR | side], WR | side);
    EmitSliders<true, true>(writer, position, position->bb[WQ | side], WQ | side);

    // Step 5. The king; a position without one (an edited board) has no king moves.
    int kingSquare = position->king[side];
    if (kingSquare < 64 && position->board[kingSquare] == (WK | side))
        EmitLeaper(writer, position, kingSquare, KING_ATTACKS[kingSquare], WK | side);

    // Step 6. Castling.
    EmitCastlingMoves(writer, position, side);
}
