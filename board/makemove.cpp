// Making and taking back moves and null moves, with the legality test of the mover's
// king. Special moves are recognised from squares and pieces, castling by its bit.
#include "board/makemove.h"

#include <cstdio>
#include <cstdlib>

#include "board/makesteps.h"

#ifdef TAVOL_CHECKS
void PositionCheckFailed(const char *file, int line)
{
    fprintf(stderr, "%s:%d: position consistency check failed\n", file, line);
    abort();
}
#endif

// Takes back a move found illegal.
__attribute__((noinline, cold)) static void TakeBackIllegal(Position *position)
{
    UnmakeMove(position);
}

// The short way of a make, ShiftAndTest of the word's fields with an illegal move
// taken back.
static inline __attribute__((always_inline)) int MakeShiftMove(Position *position, Move move,
                                                               bool king)
{
    if (!ShiftAndTest(position, move, MoveFrom(move), MoveTo(move), MovePiece(move),
                      MoveCaptured(move), king, false, 0)) {
        TakeBackIllegal(position);
        return 0;
    }
    return 1;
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
    position->castling &= position->castle.rightsMask[from] & position->castle.rightsMask[to];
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

// Sorts the words the short way refuses: a king step goes the short way from
// here, castling and the rest their own ways.
__attribute__((noinline)) int MakeOtherMove(Position *position, Move move)
{
    if (IsKingStep(move))
        return MakeShiftMove(position, move, true);
    if (IsCastling(move))
        return MakeCastling(position, move);
    return MakeSpecialMove(position, move);
}

// TakesShortWay of a move word, decoding only what the answer needs. The unmake
// asks it of the restored state, so that make and unmake agree.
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
// bishops, rooks, queens and plain pawn moves, most of the moves, take the short way,
// and so do king steps, without the call that sorts out the rest.
int MakeMove(Position *position, Move move)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    if (TakesShortWay(position, move))
        return MakeShiftMove(position, move, false);
    if (IsKingStep(move))
        return MakeShiftMove(position, move, true);
    return MakeOtherMove(position, move);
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

// UnmakeMove for the words neither the short way nor a king step take, once the
// saved state is back: castling and the rest their own ways, sorted by the same
// tests as the make.
__attribute__((noinline)) static void UnmakeOtherMove(Position *position, Move move)
{
    if (IsCastling(move))
        UnmakeCastling(position, move);
    else
        UnmakeSpecialMove(position, move);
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
    // nor took en passant the short way, then king steps, which also move the
    // king's entry; a word without a moving piece moved nothing.
    const int piece = MovePiece(move);
    if (TakesShortWay(position, move)) {
        ShiftPieceBack(position, MoveFrom(move), MoveTo(move), piece, MoveCaptured(move));
    } else if (IsKingStep(move)) {
        ShiftPieceBack(position, MoveFrom(move), MoveTo(move), piece, MoveCaptured(move));
        position->king[ColourOf(piece)] = (uint8_t)MoveFrom(move);
    } else if (piece >= WP && piece <= BK) {
        UnmakeOtherMove(position, move);
    }
    CHECK_POSITION(position);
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
