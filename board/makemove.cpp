// Making and taking back moves and null moves, with the legality test of the mover's
// king. Special moves are recognised from squares and pieces; the move has no flags.
#include "board/makemove.h"

#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/zobrist.h"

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

const int A8 = 0, C8 = 2, D8 = 3, E8 = 4, F8 = 5, G8 = 6, H8 = 7;
const int A1 = 56, C1 = 58, D1 = 59, E1 = 60, F1 = 61, G1 = 62, H1 = 63;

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
    UndoRecord *record = &position->undo[position->undoCount++];
    record->castling = position->castling;
    record->ep = position->ep;
    record->fifty = position->fifty;
    record->key = position->key;
    record->move = move;
}

// Moves a castling rook and tells whether the king crossed an attacked square.
static inline int CastleRook(Position *position, int rookFrom, int rookTo, int rook, int flag,
                             const int squares[3], int enemy)
{
    RemovePiece(position, rookFrom);
    PutPiece(position, rookTo, rook);
    position->castling |= (uint8_t)flag;
    return IsAttacked(position, squares[0], enemy) || IsAttacked(position, squares[1], enemy) ||
           IsAttacked(position, squares[2], enemy);
}

// Plays a pseudo-legal move; 0 (and the position as before, lastMove apart) when it
// leaves the mover's king attacked, castles out of, through or into check, or when
// the undo stack is full. The last undo slot is kept for a null move.
int MakeMove(Position *position, Move move)
{
    static const int WK_SQUARES[3] = {E1, F1, G1}, WQ_SQUARES[3] = {E1, D1, C1};
    static const int BK_SQUARES[3] = {E8, F8, G8}, BQ_SQUARES[3] = {E8, D8, C8};

    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    int captured = MoveCaptured(move), promotion = MovePromotion(move);
    int c = ColourOf(piece), o = 1 - c;
    int crossesAttack = 0;

    // Step 1. Save the state.
    PushUndo(position, move);
    position->lastMove = move;

    // Step 2. Material of the captured piece.
    if (captured != NOPIECE) {
        position->material[o] -= PIECE_VALUE[captured];
        position->count[captured]--;
    }

    // Step 3. Move the pieces.
    switch (piece) {
    case WP:
    case BP: {
        int forward = piece == WP ? -8 : 8;
        position->fifty = 0;
        RemovePiece(position, from);
        if (to == position->ep) {
            RemovePiece(position, to - forward);
            PutPiece(position, to, piece);
        } else {
            if (captured != NOPIECE)
                RemovePiece(position, to);
            if (promotion != NOPIECE) {
                PutPiece(position, to, promotion);
                position->material[c] += PIECE_VALUE[promotion] - PIECE_VALUE[piece];
                position->count[promotion]++;
                position->count[piece]--;
            } else {
                PutPiece(position, to, piece);
            }
        }
        position->ep = (uint8_t)(to - from == 2 * forward ? from + forward : NOSQUARE);
        break;
    }
    case WN:
    case BN:
    case WB:
    case BB:
    case WR:
    case BR:
    case WQ:
    case BQ:
        position->fifty++;
        position->ep = NOSQUARE;
        RemovePiece(position, from);
        if (captured != NOPIECE) {
            position->fifty = 0;
            RemovePiece(position, to);
        }
        PutPiece(position, to, piece);
        break;
    case WK:
    case BK:
        position->fifty++;
        position->ep = NOSQUARE;
        RemovePiece(position, from);
        if (captured != NOPIECE) {
            position->fifty = 0;
            RemovePiece(position, to);
        } else if (piece == WK && from == E1 && to == G1) {
            crossesAttack = CastleRook(position, H1, F1, WR, CASTLED_WK, WK_SQUARES, BLACK);
        } else if (piece == WK && from == E1 && to == C1) {
            crossesAttack = CastleRook(position, A1, D1, WR, CASTLED_WQ, WQ_SQUARES, BLACK);
        } else if (piece == BK && from == E8 && to == G8) {
            crossesAttack = CastleRook(position, H8, F8, BR, CASTLED_BK, BK_SQUARES, WHITE);
        } else if (piece == BK && from == E8 && to == C8) {
            crossesAttack = CastleRook(position, A8, D8, BR, CASTLED_BQ, BQ_SQUARES, WHITE);
        }
        PutPiece(position, to, piece);
        position->king[c] = (uint8_t)to;
        break;
    default:
        break;
    }

    // Step 4. Side, rights and the game ply.
    position->key ^= ZOBRIST_SIDE;
    position->castling &= CASTLE_MASK[from] & CASTLE_MASK[to];
    position->ply++;
    position->side = (uint8_t)(1 - position->side);
    position->opp = (uint8_t)(1 - position->opp);
    CHECK_POSITION(position);

    // Step 5. Legality of the move just made.
    if (IsAttacked(position, position->king[c], o) || crossesAttack) {
        UnmakeMove(position);
        return 0;
    }
    return 1;
}

// Takes back the move on top of the undo stack; nothing on an empty stack.
void UnmakeMove(Position *position)
{
    if (position->undoCount == 0)
        return;

    // Step 1. Pop the record and restore the saved state.
    const UndoRecord *record = &position->undo[--position->undoCount];
    Move move = record->move;
    position->ep = record->ep;
    position->castling = record->castling;
    position->fifty = record->fifty;
    position->ply--;
    position->side = (uint8_t)(1 - position->side);
    position->opp = (uint8_t)(1 - position->opp);
    position->key ^= ZOBRIST_SIDE;

    int from = MoveFrom(move), to = MoveTo(move), piece = MovePiece(move);
    int captured = MoveCaptured(move), promotion = MovePromotion(move);
    int c = position->side, o = position->opp;

    // Step 2. Material and counts.
    if (captured != NOPIECE) {
        position->material[o] += PIECE_VALUE[captured];
        position->count[captured]++;
    }
    if (promotion != NOPIECE) {
        position->material[c] += PIECE_VALUE[piece] - PIECE_VALUE[promotion];
        position->count[promotion]--;
        position->count[piece]++;
    }

    // Step 3. Pieces back; the XORs restore the key.
    if (piece == WK || piece == BK) {
        position->king[c] = (uint8_t)from;
        int home = piece == WK ? E1 : E8;
        int rook = piece == WK ? WR : BR;
        if (captured == NOPIECE && from == home && (to == home + 2 || to == home - 2)) {
            int kingSide = to == home + 2;
            RemovePiece(position, to);
            RemovePiece(position, kingSide ? home + 1 : home - 1);
            PutPiece(position, from, piece);
            PutPiece(position, kingSide ? home + 3 : home - 4, rook);
            CHECK_POSITION(position);
            return;
        }
    } else if ((piece == WP || piece == BP) && to == position->ep) {
        RemovePiece(position, to);
        PutPiece(position, from, piece);
        PutPiece(position, piece == WP ? to + 8 : to - 8, piece == WP ? BP : WP);
        CHECK_POSITION(position);
        return;
    }
    if (piece < WP || piece > BK) {
        CHECK_POSITION(position);
        return;
    }
    RemovePiece(position, to);
    PutPiece(position, from, piece);
    if (captured != NOPIECE)
        PutPiece(position, to, captured);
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
    position->side = (uint8_t)(1 - position->side);
    position->opp = (uint8_t)(1 - position->opp);
    position->key ^= ZOBRIST_SIDE;
    CHECK_POSITION(position);
    return 1;
}

// Takes back a null move; nothing on an empty stack.
void UnmakeNullMove(Position *position)
{
    if (position->undoCount == 0)
        return;
    const UndoRecord *record = &position->undo[--position->undoCount];
    position->ep = record->ep;
    position->castling = record->castling;
    position->fifty = record->fifty;
    position->ply--;
    position->side = (uint8_t)(1 - position->side);
    position->opp = (uint8_t)(1 - position->opp);
    position->key ^= ZOBRIST_SIDE;
    CHECK_POSITION(position);
}
