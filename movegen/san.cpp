// Standard algebraic notation out, which needs the legal moves to name a rival.
#include "movegen/san.h"

#include <cstring>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/tables.h"
#include "movegen/generate.h"

// Piece letters of SAN by piece code.
static const char SAN_LETTER[16] = {0,   0,   0,   0,   'N', 'N', 'B', 'B',
                                    'R', 'R', 'Q', 'Q', 'K', 'K', 0,   0};

// Whether another piece of the same kind can also legally reach the target,
// and whether the file or the rank of the from square tells them apart.
static void FindRivals(const Position *position, Move move, int *ambiguous, int *fileUsable,
                       int *rankUsable)
{
    int from = MoveFrom(move);
    int to = MoveTo(move);
    int piece = MovePiece(move);
    *ambiguous = 0;
    *fileUsable = 1;
    *rankUsable = 1;
    Position *scratch = NewPosition();
    CopyPosition(scratch, position);
    // A list of its own, so that writing SAN leaves the lists of a search as they are.
    MoveEntry entries[MOVE_LIST_CAPACITY];
    MoveList list = {entries, 0};
    GenerateMoveList(scratch, &list);
    for (int i = 0; i < list.count; i++) {
        Move rival = list.entries[i].move;
        if (!MakeMove(scratch, rival))
            continue;
        UnmakeMove(scratch);
        int rivalFrom = MoveFrom(rival);
        if (MoveTo(rival) != to || position->board[rivalFrom] != piece || rivalFrom == from)
            continue;
        *ambiguous = 1;
        if (RowOf(rivalFrom) == RowOf(from))
            *rankUsable = 0;
        if (FileOf(rivalFrom) == FileOf(from))
            *fileUsable = 0;
    }
    FreePosition(scratch);
}

// Writes the SAN of a move about to be played (no check mark) into buffer and
// returns it; a rival is named only when its own move there is legal.
char *MoveToSan(const Position *position, Move move, char *buffer)
{
    int from = MoveFrom(move);
    int to = MoveTo(move);
    int piece = MovePiece(move);
    int captured = MoveCaptured(move);
    const char *fromName = SquareName(from);
    const char *toName = SquareName(to);
    char *p = buffer;

    // Step 1. Pawn moves: the file of departure on captures, e.p. included.
    if (piece == WP || piece == BP) {
        if (captured != NOPIECE) {
            *p++ = fromName[0];
            *p++ = 'x';
        }
        *p++ = toName[0];
        *p++ = toName[1];
        char letter = PROMOTION_LETTER[MovePromotion(move)];
        if (letter != 0) {
            *p++ = '=';
            *p++ = (char)(letter - 'a' + 'A');
        }
        *p = 0;
        return buffer;
    }

    // Step 2. Castling, named by the rook's side of the king.
    if (IsCastling(move)) {
        strcpy(buffer, CastlingName(move));
        return buffer;
    }

    // Step 3. Words no generator makes.
    if (piece < WN || piece > BK)
        return MoveToText(move, buffer);

    // Step 4. The piece letter, then any disambiguation.
    *p++ = SAN_LETTER[piece];
    Bitboard others = Attackers(position, to, ColourOf(piece)) & ~SQUARE_BIT[from];
    if (others != 0) {
        int ambiguous, fileUsable, rankUsable;
        FindRivals(position, move, &ambiguous, &fileUsable, &rankUsable);
        if (ambiguous) {
            if (fileUsable) {
                *p++ = fromName[0];
            } else if (rankUsable) {
                *p++ = fromName[1];
            } else {
                *p++ = fromName[0];
                *p++ = fromName[1];
            }
        }
    }

    // Step 5. Capture mark and target.
    if (captured != NOPIECE)
        *p++ = 'x';
    *p++ = toName[0];
    *p++ = toName[1];
    *p = 0;
    return buffer;
}
