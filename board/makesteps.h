// The steps of a make and of its take-back: MakeMove and UnmakeMove are built of
// them, and so is perft's last ply, which makes and takes back each move where it
// is generated.
#pragma once
#include <cstring>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/zobrist.h"

// Checked builds verify the whole position after every change. Not assert(): the
// sanitizer build defines NDEBUG, and the check must run there too.
#ifdef TAVOL_CHECKS
// Reports the failed check and stops at once, as a failed assertion would.
[[noreturn]] void PositionCheckFailed(const char *file, int line);
#define CHECK_POSITION(position)                                                                   \
    (PositionOk(position) ? (void)0 : PositionCheckFailed(__FILE__, __LINE__))
#else
#define CHECK_POSITION(position) ((void)0)
#endif

// Pushes the state from before a move; the caller has checked the capacity.
static inline void PushUndo(Position *position, Move move)
{
    const int depth = position->undoCount++;
    UndoRecord *record = &position->undo[depth];
    memcpy(&record->key, &position->key, SAVED_STATE_SIZE);
    record->move = move;
    position->freeMovers[depth + 1] = 0;
}

// Pops the top undo record back into the position and returns its move; the
// caller has checked that there is one.
static inline Move PopUndo(Position *position)
{
    const UndoRecord *record = &position->undo[--position->undoCount];
    memcpy(&position->key, &record->key, SAVED_STATE_SIZE);
    position->ply--;
    return record->move;
}

// Passes the turn: side and opp, neighbours in the record, flip in one 16-bit xor.
static inline void FlipSide(Position *position)
{
    uint16_t turn;
    memcpy(&turn, &position->side, sizeof turn);
    turn ^= 0x0101;
    memcpy(&position->side, &turn, sizeof turn);
}

// Toggles a piece on a square in the board's three set views; the board array
// and the key are the caller's.
static inline void TogglePiece(Bitboard *bb, int piece, Bitboard bit)
{
    bb[piece] ^= bit;
    bb[14 + ColourOf(piece)] ^= bit;
    bb[0] ^= bit;
}

// Moves the king and its rook for castling and tells whether the king stood on,
// crossed or reached an attacked square (its path). Both are lifted before
// either is placed, so they may trade squares; the path is tested with both
// lifted, as the rook on its target could shield the king's home. homeSafe tells
// that the home square is known not attacked with the rook lifted too.
static inline int Castle(Position *position, int king, int from, int to, int rookFrom, int rookTo,
                         Bitboard path, int flag, int enemy, bool homeSafe)
{
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    int rook = king - (WK - WR);
    board[from] = NOPIECE;
    TogglePiece(bb, king, SquareBit(from));
    board[rookFrom] = NOPIECE;
    TogglePiece(bb, rook, SquareBit(rookFrom));
    position->key ^=
        ZOBRIST[from][king] ^ ZOBRIST[to][king] ^ ZOBRIST[rookFrom][rook] ^ ZOBRIST[rookTo][rook];
    position->castling |= (uint8_t)flag;
    int attacked = 0;
    for (Bitboard tested = homeSafe ? path & ~SquareBit(from) : path; tested && !attacked;)
        attacked = IsAttacked(position, PopLowestBit(tested), enemy);
    board[rookTo] = (uint8_t)rook;
    TogglePiece(bb, rook, SquareBit(rookTo));
    board[to] = (uint8_t)king;
    TogglePiece(bb, king, SquareBit(to));
    return attacked;
}

// Moves a piece between two squares in the sets, the board and the key, taking
// what stands on the target off the board with its material and count.
static inline void ShiftPiece(Position *position, unsigned from, unsigned to, unsigned piece,
                              unsigned captured)
{
    const unsigned c = ColourOf(piece);
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);
    Bitboard *bb = position->bb;
    uint64_t key = position->key ^ ZOBRIST_SIDE ^ ZOBRIST[from][piece] ^ ZOBRIST[to][piece];
    bb[piece] ^= fromBit | toBit;
    bb[14 + c] ^= fromBit | toBit;
    if (captured != NOPIECE) {
        bb[captured] ^= toBit;
        bb[15 - c] ^= toBit;
        bb[0] ^= fromBit;
        key ^= ZOBRIST[to][captured];
        position->material[1 - c] -= PIECE_VALUE[captured];
        position->count[captured]--;
    } else {
        bb[0] ^= fromBit | toBit;
    }
    position->board[from] = NOPIECE;
    position->board[to] = (uint8_t)piece;
    position->key = key;
}

// Takes a piece back between two squares in the sets and the board, putting back
// what it took; the key comes from the undo record.
static inline void ShiftPieceBack(Position *position, unsigned from, unsigned to, unsigned piece,
                                  unsigned captured)
{
    const unsigned c = ColourOf(piece);
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);
    Bitboard *bb = position->bb;
    bb[piece] ^= fromBit | toBit;
    bb[14 + c] ^= fromBit | toBit;
    position->board[from] = (uint8_t)piece;
    position->board[to] = (uint8_t)captured;
    if (captured != NOPIECE) {
        bb[captured] ^= toBit;
        bb[15 - c] ^= toBit;
        bb[0] ^= fromBit;
        position->material[1 - c] += PIECE_VALUE[captured];
        position->count[captured]++;
    } else {
        bb[0] ^= fromBit | toBit;
    }
}

// The short way of a make: a piece from one square to another, taking what stands
// there; a king also moves its entry. The fields are those of the move word, given
// apart for a caller that has them already, as may be the position's freeMovers
// entry (knownFree, when known is set). Tells whether the move is legal; an
// illegal one stays made, for the caller to take back.
static inline __attribute__((always_inline)) bool
ShiftAndTest(Position *position, Move move, unsigned from, unsigned to, unsigned piece,
             unsigned captured, bool king, bool known, Bitboard knownFree)
{
    const unsigned c = ColourOf(piece);
    const bool pawn = !king && piece - WP <= BP - WP;

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;

    // Step 2. The clock, the en-passant square of a double step, rights, side and
    // ply, first, so that fewer values stay live across the piece updates. A double
    // step is a difference of 16 either way: to - from + 16 is 0 or 32.
    position->fifty = captured != NOPIECE || pawn ? 0 : position->fifty + 1;
    position->ep = (uint8_t)(pawn && ((to - from + 16) & ~32u) == 0 ? (from + to) / 2 : NOSQUARE);
    const CastlingRecord &castle = position->castle;
    if ((SquareBit(from) | SquareBit(to)) & castle.rightsSquares)
        position->castling &= castle.rightsMask[from] & castle.rightsMask[to];
    position->ply++;
    FlipSide(position);

    // Step 3. The piece, and the captured one, in the sets, the board and the key.
    ShiftPiece(position, from, to, piece, captured);
    if (king)
        position->king[c] = (uint8_t)to;
    CHECK_POSITION(position);

    // Step 4. Legality: the king is not attacked where it stands, as is known
    // for the free movers (the entry of the depth before the move, read only
    // now, so that it is not kept through the steps above).
    const Bitboard freeMovers = king    ? 0
                                : known ? knownFree
                                        : position->freeMovers[position->undoCount - 1];
    return (freeMovers & SquareBit(from)) || !IsAttacked(position, position->king[c], 1 - c);
}

// 1 for the moves a make and unmake take the short way: knights, bishops, rooks,
// queens and pawns that neither promote nor take en passant. Unsigned, so that
// the ranges are single compares.
static inline bool TakesShortWay(const Position *position, unsigned piece, unsigned to,
                          unsigned promotion)
{
    const bool pawn = piece - WP <= BP - WP;
    return piece - WN <= BQ - WN || (pawn && promotion == NOPIECE && to != position->ep);
}

// 1 for a king move that neither castles nor has a promotion field: the king
// moves the short way.
static inline bool IsKingStep(Move move)
{
    const unsigned piece = MovePiece(move);
    return piece - WK <= BK - WK && (move & (CASTLING_BIT | 15)) == 0;
}

// MakeMove for castling; the test of the squares in Castle also covers the king
// where it lands. With the position's free movers known the king is not in
// check, so its home square needs no test, unless lifting the rook opens a line
// to it.
static inline int MakeCastling(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), king = MovePiece(move);
    const int c = ColourOf(king);
    const CastlingRecord &castle = position->castle;
    const int right = CastlingRightOf(move);
    const bool homeSafe = c == position->side && position->king[c] == from &&
                          position->freeMovers[position->undoCount] != 0 &&
                          AtRowEdge(castle.rookFrom[right]);

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;
    position->key ^= ZOBRIST_SIDE;
    position->ep = NOSQUARE;
    position->fifty++;

    // Step 2. King and rook, from the squares of the position's record. The castled
    // flags sit four bits above the rights.
    const int attacked =
        Castle(position, king, from, to, castle.rookFrom[right], castle.rookTo[right],
               castle.path[right], (1 << right) << 4, 1 - c, homeSafe);
    position->king[c] = (uint8_t)to;

    // Step 3. Rights, ply and side.
    position->castling &= castle.rightsMask[from] & castle.rightsMask[to];
    position->ply++;
    FlipSide(position);
    CHECK_POSITION(position);

    // Step 4. Legality, as found by Castle.
    if (attacked) {
        UnmakeMove(position);
        return 0;
    }
    return 1;
}

// UnmakeMove for castling, once the saved state is back: the king and the rook home.
static inline void UnmakeCastling(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int c = position->side;
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);
    const int rook = piece - (WK - WR);
    const int rookFrom = MoveRookFrom(move),
              rookTo = position->castle.rookTo[CastlingRightOf(move)];
    board[to] = NOPIECE;
    board[rookTo] = NOPIECE;
    board[from] = (uint8_t)piece;
    board[rookFrom] = (uint8_t)rook;
    // Exclusive or, so that a piece that stays where it is stays put.
    bb[piece] ^= fromBit ^ toBit;
    bb[14 + c] ^= fromBit ^ toBit;
    bb[0] ^= fromBit ^ toBit;
    TogglePiece(bb, rook, SquareBit(rookFrom) ^ SquareBit(rookTo));
    position->king[c] = (uint8_t)from;
}

// MakeMove for every word the short way refuses: king steps, castling,
// promotions, en passant and words no generator makes.
int MakeOtherMove(Position *position, Move move);
