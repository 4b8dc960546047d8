// The position record: creation, clearing, copying, single-piece edits and the
// consistency check.
#include "board/position.h"

#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/tables.h"
#include "board/zobrist.h"

// Allocates a zeroed position holding the empty board.
Position *NewPosition()
{
    Position *position = (Position *)calloc(1, sizeof(Position));
    if (position != nullptr)
        ClearPosition(position);
    return position;
}

// Releases a position from NewPosition.
void FreePosition(Position *position)
{
    free(position);
}

// Empty board, White to move, no history; the undo records are left as they are.
void ClearPosition(Position *position)
{
    for (int i = 0; i < 16; i++)
        position->bb[i] = 0;
    position->bb[0] = ~(Bitboard)0;
    memset(position->board, NOPIECE, sizeof(position->board));
    for (int p = 0; p < 14; p++)
        position->count[p] = 0;
    position->castling = 0;
    position->ep = NOSQUARE;
    position->fifty = 0;
    position->key = 0;
    position->king[WHITE] = 0;
    position->king[BLACK] = 0;
    position->lastMove = 0;
    position->material[WHITE] = 0;
    position->material[BLACK] = 0;
    position->side = WHITE;
    position->opp = BLACK;
    position->ply = 0;
    position->undoCount = 0;
    position->freeMovers[0] = 0;
    position->castle = STANDARD_CASTLING;
}

// Puts a piece on an empty square: board, bitboards and key.
void PutPiece(Position *position, int square, int piece)
{
    Bitboard bit = SQUARE_BIT[square];
    position->board[square] = (uint8_t)piece;
    position->bb[piece] |= bit;
    position->bb[14 + ColourOf(piece)] |= bit;
    position->bb[0] &= ~bit;
    position->key ^= ZOBRIST[square][piece];
    position->freeMovers[position->undoCount] = 0;
}

// Takes the piece off an occupied square: board, bitboards and key.
void RemovePiece(Position *position, int square)
{
    int piece = position->board[square];
    Bitboard bit = SQUARE_BIT[square];
    position->board[square] = NOPIECE;
    position->bb[piece] &= ~bit;
    position->bb[14 + ColourOf(piece)] &= ~bit;
    position->bb[0] |= bit;
    position->key ^= ZOBRIST[square][piece];
    position->freeMovers[position->undoCount] = 0;
}

// Copies the whole record, history included, in one block.
void CopyPosition(Position *destination, const Position *source)
{
    if (destination != source)
        memcpy(destination, source, sizeof(Position));
}

// Rebuilds every derived field from the board array and compares; 1 when all agree.
// The key may carry one side-to-move key or none, since the side key counts changes
// of the side since set-up.
int PositionOk(const Position *position)
{
    Bitboard bb[16] = {0};
    int count[14] = {0};
    int material[2] = {0, 0};
    uint64_t key = 0;
    for (int s = 0; s < 64; s++) {
        int piece = position->board[s];
        if (piece == NOPIECE)
            continue;
        if (piece < WP || piece > BK)
            return 0;
        bb[piece] |= SQUARE_BIT[s];
        bb[14 + ColourOf(piece)] |= SQUARE_BIT[s];
        count[piece]++;
        material[ColourOf(piece)] += PIECE_VALUE[piece];
        key ^= ZOBRIST[s][piece];
    }
    bb[0] = ~(bb[14] | bb[15]);
    for (int i = 0; i < 16; i++)
        if (bb[i] != position->bb[i])
            return 0;
    for (int p = 0; p < 14; p++)
        if (count[p] != position->count[p])
            return 0;
    if (material[WHITE] != position->material[WHITE] ||
        material[BLACK] != position->material[BLACK])
        return 0;
    if (position->key != key && position->key != (key ^ ZOBRIST_SIDE))
        return 0;
    if (position->side > BLACK || position->opp != 1 - position->side)
        return 0;
    if (position->ep > NOSQUARE || position->king[WHITE] > 63 || position->king[BLACK] > 63)
        return 0;
    if (position->undoCount < 0 || position->undoCount > UNDO_CAPACITY)
        return 0;
    // A stale set of free movers would let an illegal move through.
    const Bitboard free = position->freeMovers[position->undoCount];
    if (free != 0 && free != FreeMovers(position))
        return 0;
    return 1;
}

// Replaces the position by its twin with the board turned top to bottom and the colours swapped.
void MirrorPosition(Position *position)
{
    // Step 1. Keep the original, start from an empty board.
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    ClearPosition(position);

    // Step 2. Every piece changes colour and rank, and so does each king entry. Turning the
    // entries over rather than taking the kings found keeps a position without a king, or with
    // two, evaluating as its twin, and mirroring twice gives back the same entries.
    for (int s = 0; s < 64; s++) {
        const int piece = copy->board[s];
        if (piece)
            PutPiece(position, FLIP[s], piece ^ 1);
    }
    position->king[WHITE] = FLIP[copy->king[BLACK]];
    position->king[BLACK] = FLIP[copy->king[WHITE]];

    // Step 3. The other side moves.
    position->side = copy->opp;
    position->opp = copy->side;

    // Step 4. Counters and the en-passant square.
    position->fifty = copy->fifty;
    if (copy->ep != NOSQUARE)
        position->ep = FLIP[copy->ep];
    position->ply = copy->ply;

    // Step 5. Material and counts from the new board.
    for (int s = 0; s < 64; s++) {
        const int piece = position->board[s];
        if (!piece)
            continue;
        position->material[ColourOf(piece)] += PIECE_VALUE[piece];
        position->count[piece]++;
    }

    // Step 6. Each castling right and castled mark passes to the other colour.
    const int c = copy->castling;
    position->castling = (uint8_t)(((c & 0x33) << 2) | ((c & 0xCC) >> 2));
    const CastlingRecord &castle = copy->castle;
    const int kings[2] = {FLIP[castle.kingFrom[BLACK]], FLIP[castle.kingFrom[WHITE]]};
    const int rooks[4] = {FLIP[castle.rookFrom[2]], FLIP[castle.rookFrom[3]],
                          FLIP[castle.rookFrom[0]], FLIP[castle.rookFrom[1]]};
    SetCastling(&position->castle, kings, rooks);

    // Step 7.
    FreePosition(copy);
}
