// Making and taking back moves and null moves, with the legality test of the mover's
// king. Special moves are recognised from squares and pieces; the move has no flags.
#include "board/makemove.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "movegen/movegen.h"

// Rights each square's moves remove: a king or rook leaving home, or a capture on a
// rook's home square. The castled flags in the high bits are never cleared.
// clang-format off
const uint8_t CASTLE_MASK[64] = {
    0xF7, 0xFF, 0xFF, 0xFF, 0xF3, 0xFF, 0xFF, 0xFB,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFD, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFE};
// clang-format on

// The kings' home squares; the rest of a castling follows from them.
const int E8 = 4, E1 = 60;

// Checked builds verify the whole position after every change. Not assert(): the
// sanitizer build defines NDEBUG, and the check must run there too.
#ifdef TAVOL_CHECKS
// Reports the failed check and stops at once, as a failed assertion would.
static void PositionCheckFailed(const char *file, int line)
{
    fprintf(stderr, "%s:%d: position consistency check failed\n", file, line);
    abort();
}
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

// Takes back a move found illegal. Out of line, so that the make keeps no values
// alive for the rare way back.
__attribute__((noinline, cold)) static void TakeBackIllegal(Position *position)
{
    UnmakeMove(position);
}

// Moves the king and its rook for castling and tells whether the king stood on,
// crossed or reached an attacked square. The squares are tested with the king
// lifted and the rook already moved, then the king is put down. homeSafe tells
// that the home square is known not attacked: moving the rook off the corner
// and onto the row between can open no line to it.
static inline int Castle(Position *position, int king, int from, int to, int rookFrom, int rookTo,
                         int flag, int enemy, bool homeSafe)
{
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    int rook = king - (WK - WR);
    board[from] = NOPIECE;
    TogglePiece(bb, king, SquareBit(from));
    board[rookFrom] = NOPIECE;
    board[rookTo] = (uint8_t)rook;
    TogglePiece(bb, rook, SquareBit(rookFrom) | SquareBit(rookTo));
    position->key ^=
        ZOBRIST[from][king] ^ ZOBRIST[to][king] ^ ZOBRIST[rookFrom][rook] ^ ZOBRIST[rookTo][rook];
    position->castling |= (uint8_t)flag;
    int step = to > from ? 1 : -1;
    int attacked = (!homeSafe && IsAttacked(position, from, enemy)) ||
                   IsAttacked(position, from + step, enemy) || IsAttacked(position, to, enemy);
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
// apart for a caller that has them already, as may be the position's free movers
// (its freeMovers entry, given when known), which a caller making many moves keeps
// in a register.
// Inlined into every caller, so that king is a constant in each. Tells whether
// the move is legal; an illegal one stays made, for the caller to take back.
static inline __attribute__((always_inline)) bool
ShiftAndTest(Position *position, Move move, unsigned from, unsigned to, unsigned piece,
             unsigned captured, bool king, bool known, Bitboard knownFree)
{
    const unsigned c = ColourOf(piece);
    const bool pawn = !king && piece - WP <= BP - WP;
    const Bitboard freeMovers = king    ? 0
                                : known ? knownFree
                                        : position->freeMovers[position->undoCount];

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;

    // Step 2. The clock, the en-passant square of a double step, rights, side and
    // ply, first, so that fewer values stay live across the piece updates. A double
    // step is a difference of 16 either way: to - from + 16 is 0 or 32.
    position->fifty = captured != NOPIECE || pawn ? 0 : position->fifty + 1;
    position->ep = (uint8_t)(pawn && ((to - from + 16) & ~32u) == 0 ? (from + to) / 2 : NOSQUARE);
    if ((SquareBit(from) | SquareBit(to)) & CASTLE_SQUARES)
        position->castling &= CASTLE_MASK[from] & CASTLE_MASK[to];
    position->ply++;
    FlipSide(position);

    // Step 3. The piece, and the captured one, in the sets, the board and the key.
    ShiftPiece(position, from, to, piece, captured);
    if (king)
        position->king[c] = (uint8_t)to;
    CHECK_POSITION(position);

    // Step 4. Legality: the king is not attacked where it stands, as is known
    // for the free movers.
    return (freeMovers & SquareBit(from)) || !IsAttacked(position, position->king[c], 1 - c);
}

// The short way of a make, ShiftAndTest with an illegal move taken back.
static inline __attribute__((always_inline)) int MakeShiftFields(Position *position, Move move,
                                                                 unsigned from, unsigned to,
                                                                 unsigned piece, unsigned captured,
                                                                 bool king)
{
    if (!ShiftAndTest(position, move, from, to, piece, captured, king, false, 0)) {
        TakeBackIllegal(position);
        return 0;
    }
    return 1;
}

// MakeShiftFields of the fields of the word.
static inline __attribute__((always_inline)) int MakeShiftMove(Position *position, Move move,
                                                               bool king)
{
    return MakeShiftFields(position, move, MoveFrom(move), MoveTo(move), MovePiece(move),
                           MoveCaptured(move), king);
}

// 1 for a king word that steps anywhere but two files along its row, with no
// promotion field: the king moves the short way. Two files is castling, or a word
// the long way sorts out.
static inline bool IsKingStep(Move move)
{
    const unsigned piece = MovePiece(move), from = MoveFrom(move), to = MoveTo(move);
    return piece - WK <= BK - WK && MovePromotion(move) == NOPIECE && ((to - from + 2) & ~4u) != 0;
}

// 1 for castling: a king from its home square two files along the row, taking nothing.
static inline bool IsCastling(Move move)
{
    const unsigned piece = MovePiece(move), from = MoveFrom(move), to = MoveTo(move);
    const unsigned home = piece == WK ? E1 : E8;
    return piece - WK <= BK - WK && MoveCaptured(move) == NOPIECE && from == home &&
           (to == home + 2 || to == home - 2);
}

// MakeMove for castling; the test of the squares in Castle also covers the king
// where it lands. With the position's free movers known the king is not in
// check, so its home square needs no test.
static inline __attribute__((always_inline)) int MakeCastlingMove(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), king = MovePiece(move);
    const int c = ColourOf(king);
    const bool homeSafe = c == position->side && position->king[c] == from &&
                          position->freeMovers[position->undoCount] != 0;

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;
    position->key ^= ZOBRIST_SIDE;
    position->ep = NOSQUARE;
    position->fifty++;

    // Step 2. King and rook; the rook comes from the corner to the square the king
    // crosses. The castled flags of Black sit two bits above White's.
    const bool kingSide = to > from;
    const int flag = (kingSide ? CASTLED_WK : CASTLED_WQ) << (2 * c);
    const int attacked = Castle(position, king, from, to, kingSide ? from + 3 : from - 4,
                                (from + to) / 2, flag, 1 - c, homeSafe);
    position->king[c] = (uint8_t)to;

    // Step 3. Rights, ply and side.
    position->castling &= CASTLE_MASK[from] & CASTLE_MASK[to];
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

// MakeCastlingMove out of line, for the general ways of the make.
__attribute__((noinline)) static int MakeCastling(Position *position, Move move)
{
    return MakeCastlingMove(position, move);
}

// MakeMove for promotions, en passant and the king words MakeOtherMove does not
// sort out, such as words without a moving piece.
__attribute__((noinline)) static int MakeSpecialMove(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int captured = MoveCaptured(move), promotion = MovePromotion(move);
    const int c = ColourOf(piece), o = 1 - c;
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);
    const int ep = position->ep;

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;
    position->key ^= ZOBRIST_SIDE;
    position->ep = NOSQUARE;
    position->fifty++;

    // Step 2. The captured piece leaves the board, from behind the target square
    // for en passant. A word without a moving piece changes only the side.
    if (captured != NOPIECE && piece >= WP && piece <= BK) {
        position->material[o] -= PIECE_VALUE[captured];
        position->count[captured]--;
        position->fifty = 0;
        int square = to;
        if (to == ep && (piece == WP || piece == BP))
            square = piece == WP ? to + 8 : to - 8;
        board[square] = NOPIECE;
        TogglePiece(bb, captured, SquareBit(square));
        position->key ^= ZOBRIST[square][captured];
    }

    // Step 3. Move the piece: a pawn may promote or open an en-passant square, a
    // king may castle. Other words move nothing.
    if (piece == WP || piece == BP) {
        position->fifty = 0;
        int placed = piece;
        if (promotion != NOPIECE) {
            placed = promotion;
            position->material[c] += PIECE_VALUE[promotion] - PIECE_VALUE[piece];
            position->count[promotion]++;
            position->count[piece]--;
        } else if (to - from == 16 || from - to == 16) {
            position->ep = (uint8_t)((from + to) / 2);
        }
        board[from] = NOPIECE;
        board[to] = (uint8_t)placed;
        bb[piece] ^= fromBit;
        bb[placed] ^= toBit;
        bb[14 + c] ^= fromBit | toBit;
        bb[0] ^= fromBit | toBit;
        position->key ^= ZOBRIST[from][piece] ^ ZOBRIST[to][placed];
    } else if (piece == WK || piece == BK) {
        board[from] = NOPIECE;
        board[to] = (uint8_t)piece;
        TogglePiece(bb, piece, fromBit | toBit);
        position->key ^= ZOBRIST[from][piece] ^ ZOBRIST[to][piece];
        position->king[c] = (uint8_t)to;
    }

    // Step 4. Side, rights and the game ply.
    position->castling &= CASTLE_MASK[from] & CASTLE_MASK[to];
    position->ply++;
    FlipSide(position);
    CHECK_POSITION(position);

    // Step 5. Legality of the move just made.
    if (IsAttacked(position, position->king[c], o)) {
        UnmakeMove(position);
        return 0;
    }
    return 1;
}

// MakeMove for every word the short way refuses: a king step goes the short way
// from here, castling and the rest their own ways. Each way is its own routine,
// so that this one needs no registers saved.
__attribute__((noinline)) static int MakeOtherMove(Position *position, Move move)
{
    if (IsKingStep(move))
        return MakeShiftMove(position, move, true);
    if (IsCastling(move))
        return MakeCastling(position, move);
    return MakeSpecialMove(position, move);
}

// 1 for the words a make and unmake take the short way: knights, bishops, rooks,
// queens and pawns that neither promote nor take en passant. The unmake asks the
// same of the restored state, so both agree. Unsigned, so that the ranges are
// single compares.
static inline bool TakesShortWay(const Position *position, Move move)
{
    const unsigned piece = MovePiece(move);
    const bool pawn = piece - WP <= BP - WP;
    return piece - WN <= BQ - WN ||
           (pawn && MovePromotion(move) == NOPIECE && (unsigned)MoveTo(move) != position->ep);
}

// Plays a pseudo-legal move; 0 (and the position as before, lastMove apart) when it
// leaves the mover's king attacked, castles out of, through or into check, or when
// the undo stack is full. The last undo slot is kept for a null move. Knights,
// bishops, rooks, queens and plain pawn moves, most of the moves, take the short way.
int MakeMove(Position *position, Move move)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    if (!TakesShortWay(position, move))
        return MakeOtherMove(position, move);
    return MakeShiftMove(position, move, false);
}

// UnmakeMove for castling, once the saved state is back: the king and the rook home.
static inline __attribute__((always_inline)) void UnmakeCastlingMove(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int c = position->side;
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);
    const int rook = piece - (WK - WR);
    const int rookFrom = to > from ? from + 3 : from - 4, rookTo = (from + to) / 2;
    board[to] = NOPIECE;
    board[from] = (uint8_t)piece;
    board[rookTo] = NOPIECE;
    board[rookFrom] = (uint8_t)rook;
    bb[piece] ^= fromBit | toBit;
    bb[14 + c] ^= fromBit | toBit;
    bb[0] ^= fromBit | toBit;
    TogglePiece(bb, rook, SquareBit(rookFrom) | SquareBit(rookTo));
    position->king[c] = (uint8_t)from;
}

// UnmakeCastlingMove out of line, for the general ways of the take-back.
__attribute__((noinline)) static void UnmakeCastling(Position *position, Move move)
{
    UnmakeCastlingMove(position, move);
}

// UnmakeMove for promotions, en passant and the other king words, once the saved
// state is back.
__attribute__((noinline)) static void UnmakeSpecialMove(Position *position, Move move)
{
    const int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    const int captured = MoveCaptured(move), promotion = MovePromotion(move);
    const int c = position->side, o = position->opp;
    Bitboard *bb = position->bb;
    uint8_t *board = position->board;
    const Bitboard fromBit = SquareBit(from), toBit = SquareBit(to);

    // Step 1. Material and counts.
    if (captured != NOPIECE) {
        position->material[o] += PIECE_VALUE[captured];
        position->count[captured]++;
    }
    // Only a pawn promotes, as in the make.
    int placed = piece;
    if (promotion != NOPIECE && (piece == WP || piece == BP)) {
        placed = promotion;
        position->material[c] += PIECE_VALUE[piece] - PIECE_VALUE[promotion];
        position->count[promotion]--;
        position->count[piece]++;
    }

    // Step 2. The moving piece back to its square.
    board[to] = NOPIECE;
    board[from] = (uint8_t)piece;
    bb[placed] ^= toBit;
    bb[piece] ^= fromBit;
    bb[14 + c] ^= fromBit | toBit;
    bb[0] ^= fromBit | toBit;

    // Step 3. The king's square, or the captured piece back.
    if (piece == WK || piece == BK)
        position->king[c] = (uint8_t)from;
    if (captured != NOPIECE) {
        int square = to;
        if ((piece == WP || piece == BP) && to == position->ep)
            square = piece == WP ? to + 8 : to - 8;
        board[square] = (uint8_t)captured;
        TogglePiece(bb, captured, SquareBit(square));
    }
}

// UnmakeMove for every word the short way refuses, once the saved state is back:
// a king step comes back the short way, castling and the rest their own ways,
// sorted by the same tests as the make.
__attribute__((noinline)) static void UnmakeOtherMove(Position *position, Move move)
{
    if (IsKingStep(move)) {
        ShiftPieceBack(position, MoveFrom(move), MoveTo(move), MovePiece(move), MoveCaptured(move));
        position->king[ColourOf(MovePiece(move))] = (uint8_t)MoveFrom(move);
    } else if (IsCastling(move)) {
        UnmakeCastling(position, move);
    } else {
        UnmakeSpecialMove(position, move);
    }
}

// Takes back the move on top of the undo stack; nothing on an empty stack. The
// key comes back from the record, the pieces by the same toggles as the make.
void UnmakeMove(Position *position)
{
    if (position->undoCount == 0)
        return;

    // Step 1. Pop the record and restore the saved state, the side included.
    const Move move = PopUndo(position);

    // Step 2. Knights, bishops, rooks, queens and pawns that neither promoted
    // nor took en passant the short way; a word without a moving piece moved nothing.
    const int piece = MovePiece(move);
    if (TakesShortWay(position, move)) {
        ShiftPieceBack(position, MoveFrom(move), MoveTo(move), piece, MoveCaptured(move));
    } else if (piece >= WP && piece <= BK) {
        UnmakeOtherMove(position, move);
    }
    CHECK_POSITION(position);
}

// The short way of MakeAndTakeBack: the make, then the state back from a copy
// kept in a register, so that the way back does not reload the record, and the
// piece back from the values the make decoded. Legal or not, the move comes back
// the same way, so that the answer is a value rather than a branch.
static inline __attribute__((always_inline)) int
ShiftFieldsAndTakeBack(Position *position, Move move, unsigned from, unsigned to, unsigned piece,
                       unsigned captured, bool king, Bitboard knownFree)
{
    uint8_t saved[SAVED_STATE_SIZE];
    memcpy(saved, &position->key, SAVED_STATE_SIZE);
    const bool legal =
        ShiftAndTest(position, move, from, to, piece, captured, king, true, knownFree);
    memcpy(&position->key, saved, SAVED_STATE_SIZE);
    position->undoCount--;
    position->ply--;
    ShiftPieceBack(position, from, to, piece, captured);
    if (king)
        position->king[ColourOf(piece)] = (uint8_t)from;
    CHECK_POSITION(position);
    return legal;
}

// ShiftFieldsAndTakeBack of the fields of the word.
static inline __attribute__((always_inline)) int ShiftAndTakeBack(Position *position, Move move,
                                                                  bool king)
{
    return ShiftFieldsAndTakeBack(position, move, MoveFrom(move), MoveTo(move), MovePiece(move),
                                  MoveCaptured(move), king,
                                  position->freeMovers[position->undoCount]);
}

// ShiftAndTakeBack for a king step, out of line as MakeOtherMove is.
__attribute__((noinline)) static int KingStepAndTakeBack(Position *position, Move move)
{
    return ShiftAndTakeBack(position, move, true);
}

// MakeAndTakeBackWithRoom of a castling word; inlined where the generator has the
// squares as constants.
int CastleAndTakeBack(Position *position, Move move)
{
    if (!MakeCastlingMove(position, move))
        return 0;
    PopUndo(position);
    UnmakeCastlingMove(position, move);
    CHECK_POSITION(position);
    return 1;
}

// CastleAndTakeBack out of line, for the word-sorting ways, which stay small.
__attribute__((noinline)) static int CastlingAndTakeBack(Position *position, Move move)
{
    return CastleAndTakeBack(position, move);
}

// MakeAndTakeBack, with room on the undo stack, of a word that does not take the
// short way. King steps and castling come back without decoding the word again.
static inline int OtherAndTakeBack(Position *position, Move move)
{
    if (IsKingStep(move))
        return KingStepAndTakeBack(position, move);
    if (IsCastling(move))
        return CastlingAndTakeBack(position, move);
    if (!MakeOtherMove(position, move))
        return 0;
    UnmakeMove(position);
    return 1;
}

// MakeAndTakeBack once the undo stack is known to have room for the move.
int MakeAndTakeBackWithRoom(Position *position, Move move)
{
    if (TakesShortWay(position, move))
        return ShiftAndTakeBack(position, move, false);
    return OtherAndTakeBack(position, move);
}

// MakeAndTakeBackWithRoom of the move with these fields, for a generator that has
// them apart: the short way and king steps need no decoding, and with the piece
// known where it is inlined the choice of the way is made there. knownFree is the
// position's freeMovers entry, as MarkFreeMovers stored it.
int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion)
{
    const Move move = ComposeMove(from, to, piece, captured, promotion);
    const bool pawn = piece - WP <= BP - WP;
    if (piece - WN <= BQ - WN || (pawn && promotion == NOPIECE && to != position->ep))
        return ShiftFieldsAndTakeBack(position, move, from, to, piece, captured, false, knownFree);
    if (piece - WK <= BK - WK && promotion == NOPIECE && ((to - from + 2) & ~4u) != 0)
        return ShiftFieldsAndTakeBack(position, move, from, to, piece, captured, true, knownFree);
    return OtherAndTakeBack(position, move);
}

// MakeAndTakeBackWithRoom out of line, for the rare moves that do not take the
// short way: the places that make them stay small.
__attribute__((noinline)) int MakeSpecialAndTakeBack(Position *position, Move move)
{
    return OtherAndTakeBack(position, move);
}

// Makes the move and takes it back at once; 1 when it was legal, the position as
// before either way (lastMove apart).
int MakeAndTakeBack(Position *position, Move move)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    return MakeAndTakeBackWithRoom(position, move);
}

// MakeAndTakeBack of each entry, counting the legal moves. Every move is taken
// back before the next is made, so room on the undo stack for one is room for all.
uint64_t CountLegalMoves(Position *position, const MoveEntry *entry, const MoveEntry *end)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    uint64_t count = 0;
    for (; entry < end; entry++)
        count += MakeAndTakeBackWithRoom(position, entry->move);
    return count;
}

// Passes the turn; 0 and nothing done when the undo stack is full.
int MakeNullMove(Position *position)
{
    if (position->undoCount >= UNDO_CAPACITY)
        return 0;
    PushUndo(position, 0);
    position->lastMove = 0;
    position->ep = NOSQUARE;
    position->ply++;
    FlipSide(position);
    position->key ^= ZOBRIST_SIDE;
    CHECK_POSITION(position);
    return 1;
}

// Takes back a null move; nothing on an empty stack.
void UnmakeNullMove(Position *position)
{
    if (position->undoCount == 0)
        return;
    PopUndo(position);
    CHECK_POSITION(position);
}
