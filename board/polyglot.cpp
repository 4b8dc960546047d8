// The Polyglot key: the format's own numbers for the pieces, the castling rights, an en-passant
// file that a capture could use, and white to move.
#include "board/polyglot.h"

namespace
{

const int CASTLE_OFFSET = 768;
const int EN_PASSANT_OFFSET = 772;
const int TURN_OFFSET = 780;

// The format counts the pieces black pawn, white pawn, black knight, ... and the rows from
// rank 1; this engine counts its rows from rank 8.
int PieceOffset(int piece, int square)
{
    const int kind = 2 * ((piece - WP) / 2) + (ColourOf(piece) == WHITE);
    return 64 * kind + 8 * (7 - RowOf(square)) + FileOf(square);
}

// The format names the en-passant file only when a pawn of the side to move stands beside the
// pawn that double-stepped.
int EnPassantCounts(const Position *position)
{
    if (position->ep >= NOSQUARE)
        return 0;
    const int pawn = position->side == WHITE ? position->ep + 8 : position->ep - 8;
    const int ownPawn = WP | position->side;
    const int file = FileOf(pawn);
    return (file > 0 && position->board[pawn - 1] == ownPawn) ||
           (file < 7 && position->board[pawn + 1] == ownPawn);
}

} // namespace

uint64_t PolyglotKey(const Position *position)
{
    uint64_t key = 0;
    for (int square = 0; square < 64; square++) {
        const int piece = position->board[square];
        if (piece != NOPIECE)
            key ^= POLYGLOT_RANDOM[PieceOffset(piece, square)];
    }
    static const int RIGHTS[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
    for (int i = 0; i < 4; i++)
        if (position->castling & RIGHTS[i])
            key ^= POLYGLOT_RANDOM[CASTLE_OFFSET + i];
    if (EnPassantCounts(position))
        key ^= POLYGLOT_RANDOM[EN_PASSANT_OFFSET + FileOf(position->ep)];
    if (position->side == WHITE)
        key ^= POLYGLOT_RANDOM[TURN_OFFSET];
    return key;
}
