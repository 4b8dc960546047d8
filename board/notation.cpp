// Coordinate move text in and out, and standard algebraic notation out.
#include "board/notation.h"

#include <cstring>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/tables.h"
#include "movegen/movegen.h"

// Promotion letters by piece code, lower case as the protocols write them.
static const char PROMOTION_LETTER[16] = {0,   0,   0,   0,   'n', 'n', 'b', 'b',
                                          'r', 'r', 'q', 'q', 0,   0,   0,   0};
// Piece letters of SAN by piece code.
static const char SAN_LETTER[16] = {0,   0,   0,   0,   'N', 'N', 'B', 'B',
                                    'R', 'R', 'Q', 'Q', 'K', 'K', 0,   0};

// The square named by a file letter and a rank digit, or NOSQUARE.
static int ParseSquare(const char *text)
{
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        return NOSQUARE;
    return (text[0] - 'a') + 8 * ('8' - text[1]);
}

// Turns coordinate text into the move word generation would produce for it,
// or 0 when the text is malformed or the from square is empty. Legality is
// the caller's test (against the generated list).
Move ParseMove(const Position *position, const char *text)
{
    int length = 0;
    while (length < 6 && text[length] != 0)
        length++;
    if (length != 4 && length != 5)
        return 0;
    int from = ParseSquare(text);
    int to = ParseSquare(text + 2);
    if (from == NOSQUARE || to == NOSQUARE)
        return 0;
    int piece = position->board[from];
    if (piece == NOPIECE)
        return 0;
    int colour = ColourOf(piece);
    int captured = position->board[to];
    // Only a diagonal pawn move onto an empty ep takes en passant: a lenient
    // FEN may name an ep square that a push reaches or a piece stands on.
    if ((piece == WP || piece == BP) && to == position->ep && FileOf(from) != FileOf(to) &&
        captured == NOPIECE)
        captured = WP | (1 - colour);
    int promotion = NOPIECE;
    if (length == 5) {
        switch (text[4]) {
        case 'q':
            promotion = WQ | colour;
            break;
        case 'r':
            promotion = WR | colour;
            break;
        case 'b':
            promotion = WB | colour;
            break;
        case 'n':
            promotion = WN | colour;
            break;
        default:
            return 0;
        }
    }
    return ComposeMove(from, to, piece, captured, promotion);
}

// Writes the coordinate text of a move (e2e4, e7e8q) into buffer and returns it.
char *MoveToText(Move move, char *buffer)
{
    const char *from = SquareName(MoveFrom(move));
    const char *to = SquareName(MoveTo(move));
    char *p = buffer;
    *p++ = from[0];
    *p++ = from[1];
    *p++ = to[0];
    *p++ = to[1];
    char letter = PROMOTION_LETTER[MovePromotion(move)];
    if (letter != 0)
        *p++ = letter;
    *p = 0;
    return buffer;
}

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
    GenerateMoves(scratch, NOTATION_LIST);
    const MoveList *list = &moveLists[NOTATION_LIST];
    for (int i = 0; i < list->count; i++) {
        Move rival = list->entries[i].move;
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

    // Step 2. Castling.
    if ((piece == WK && from == 60 && to == 62) || (piece == BK && from == 4 && to == 6)) {
        strcpy(buffer, "O-O");
        return buffer;
    }
    if ((piece == WK && from == 60 && to == 58) || (piece == BK && from == 4 && to == 2)) {
        strcpy(buffer, "O-O-O");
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
