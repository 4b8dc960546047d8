// FEN reading and writing. The reader is lenient about form but never leaves a
// position that make, unmake or the generators could corrupt.
#include "board/fen.h"

#include <cstdio>
#include <cstring>

#include "board/notation.h"
#include "board/tables.h"

const char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The private copy of the text; longer input is cut to fit.

// Counters are clamped far below the int range so that moves can still count
// them up without overflow.
static const int COUNTER_LIMIT = 1000000000;

// The leading decimal number of a field (optional sign), 0 when it has none, clamped.
static int LeadingNumber(const char *text)
{
    int negative = 0;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        text++;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        if (value > COUNTER_LIMIT)
            value = COUNTER_LIMIT;
    }
    return (int)(negative ? -value : value);
}

int IsFenNumber(const char *field)
{
    if (*field == '-' || *field == '+')
        field++;
    if (*field == '\0')
        return 0;
    for (; *field != '\0'; field++)
        if (*field < '0' || *field > '9')
            return 0;
    return 1;
}

// The piece code of a FEN letter, NOPIECE for any other character.
static int PieceOfLetter(char letter)
{
    for (int p = WP; p <= BK; p++)
        if (PIECE_LETTER[p] == letter)
            return p;
    return NOPIECE;
}

// Fills the board from the placement field; pawns on the first or last rank are
// dropped, since no pawn can stand there and the generators would step off the board.
static void ReadPlacement(Position *position, const char *field)
{
    int square = 0;
    for (const char *c = field; *c != 0 && square < 64; c++) {
        if (*c == '/') {
            if (FileOf(square) != 0)
                square = 8 * (square / 8 + 1);
        } else if (*c >= '1' && *c <= '8') {
            square += *c - '0';
        } else {
            int piece = PieceOfLetter(*c);
            if (piece == NOPIECE)
                continue;
            int backRank = RowOf(square) == 0 || RowOf(square) == 7;
            if (!((piece == WP || piece == BP) && backRank)) {
                PutPiece(position, square, piece);
                if (piece == WK || piece == BK)
                    position->king[ColourOf(piece)] = (uint8_t)square;
            }
            square++;
        }
    }
}

// The square of the colour's king on its first row, or NOSQUARE.
static int HomeRowKing(const Position *position, int colour)
{
    const int row = colour == WHITE ? 56 : 0;
    for (int square = row; square < row + 8; square++)
        if (position->board[square] == (WK | colour))
            return square;
    return NOSQUARE;
}

// The rook square of one letter of the castling field, and its right: K or Q
// (k, q) names the outermost rook on that side of the king, a file letter the rook
// on that file. NOSQUARE without such a rook, or without the king on its first
// row; K and Q of standard chess also need it on the e-file, as a file letter
// never does (the letter is Chess960's own).
static int CastlingRook(const Position *position, char letter, int *right)
{
    const int colour = letter >= 'a' ? BLACK : WHITE;
    const char upper = colour == BLACK ? (char)(letter - 'a' + 'A') : letter;
    const int home = HomeRowKing(position, colour), row = home & ~7, rook = WR | colour;
    const uint8_t *board = position->board;
    if (home == NOSQUARE)
        return NOSQUARE;
    int file;
    if (upper == 'K' || upper == 'Q') {
        if (!chess960 && (home & 7) != 4)
            return NOSQUARE;
        file = upper == 'K' ? 7 : 0;
        while (file != (home & 7) && board[row + file] != rook)
            file += upper == 'K' ? -1 : 1;
    } else if (upper >= 'A' && upper <= 'H') {
        file = upper - 'A';
    } else {
        return NOSQUARE;
    }
    if (file == (home & 7) || board[row + file] != rook)
        return NOSQUARE;
    *right = CastlingRight(colour, file > (home & 7));
    return row + file;
}

// Reads the castling field into the rights and the record: KQkq, file letters, or
// both mixed. Rights without their king and rook are dropped; a side without
// rights keeps the standard squares, so that standard chess keeps its record.
static void ReadCastling(Position *position, const char *field)
{
    int rooks[4] = {STANDARD_ROOKS[0], STANDARD_ROOKS[1], STANDARD_ROOKS[2], STANDARD_ROOKS[3]};
    int castling = 0;
    for (const char *c = field; *c; c++) {
        int right = 0;
        const int rook = CastlingRook(position, *c, &right);
        if (rook != NOSQUARE) {
            rooks[right] = rook;
            castling |= 1 << right;
        }
    }
    int kings[2] = {60, 4};
    for (int colour = WHITE; colour <= BLACK; colour++)
        if (castling & (3 << 2 * colour))
            kings[colour] = HomeRowKing(position, colour);
    SetCastling(&position->castle, kings, rooks);
    position->castling = (uint8_t)castling;
}

// The letter of a right: K or Q (k, q) for the outermost rook on its side, the
// rook's file for another, or for a king off the e-file outside Chess960, so that
// the text reads back as the same rook.
static char CastlingLetter(const Position *position, int right)
{
    const int colour = right / 2, rook = position->castle.rookFrom[right];
    const bool kingSide = right == CastlingRight(colour, true);
    char letter = kingSide ? 'K' : 'Q';
    if (!chess960 && (position->castle.kingFrom[colour] & 7) != 4)
        letter = (char)('A' + (rook & 7));
    for (int file = kingSide ? 7 : 0; file != (rook & 7); file += kingSide ? -1 : 1)
        if (position->board[(rook & ~7) + file] == (WR | colour))
            letter = (char)('A' + (rook & 7));
    return colour == WHITE ? letter : (char)(letter - 'A' + 'a');
}

// The en-passant square of a field, or NOSQUARE unless a pawn of the side not to
// move can just have double-stepped over it: an en-passant capture removes that pawn.
static int PlausibleEnPassant(const Position *position, const char *field)
{
    if (strlen(field) != 2 || field[0] < 'a' || field[0] > 'h' || field[1] < '1' || field[1] > '8')
        return NOSQUARE;
    int square = 8 * ('8' - field[1]) + (field[0] - 'a');
    const uint8_t *board = position->board;
    if (position->side == WHITE) {
        if (RowOf(square) != 2 || board[square + 8] != BP || board[square] != NOPIECE ||
            board[square - 8] != NOPIECE)
            return NOSQUARE;
    } else {
        if (RowOf(square) != 5 || board[square - 8] != WP || board[square] != NOPIECE ||
            board[square + 8] != NOPIECE)
            return NOSQUARE;
    }
    return square;
}

int SplitFenFields(const char *text, FenFields *split)
{
    strncpy(split->copy, text, FEN_COPY_SIZE - 1);
    split->copy[FEN_COPY_SIZE - 1] = 0;
    int count = 0;
    char *cursor = split->copy;
    while (count < MAX_FEN_FIELDS) {
        while (*cursor == ' ' || *cursor == '\t')
            cursor++;
        if (*cursor == 0)
            break;
        split->fields[count++] = cursor;
        while (*cursor != ' ' && *cursor != '\t' && *cursor != 0)
            cursor++;
        if (*cursor != 0)
            *cursor++ = 0;
    }
    return count;
}

// Sets the position from FEN text; 0 (position unchanged) when the text is shorter
// than 5 characters or holds no field at all.
int ReadFen(Position *position, const char *text)
{
    // Steps 1 and 2. Length test, and the fields of a private copy cut to its size.
    if (text == nullptr || strnlen(text, 5) < 5)
        return 0;
    FenFields split;
    const int fieldCount = SplitFenFields(text, &split);
    char **fields = split.fields;
    if (fieldCount == 0)
        return 0;

    ClearPosition(position);

    // Step 3. Placement.
    ReadPlacement(position, fields[0]);

    // Steps 4 to 8. Side, castling, en passant and the two counters; a side field
    // that is neither "w" nor "b" ends the reading with White to move.
    int n = 1;
    if (n < fieldCount && (fields[n][0] == 'w' || fields[n][0] == 'b')) {
        position->side = fields[n][0] == 'w' ? WHITE : BLACK;
        position->opp = 1 - position->side;
        n++;
        if (n < fieldCount)
            ReadCastling(position, fields[n++]);
        // A number where the en-passant field belongs is the half-move clock: front ends
        // leave that field out.
        if (n < fieldCount && !IsFenNumber(fields[n]))
            position->ep = (uint8_t)PlausibleEnPassant(position, fields[n++]);
        if (n < fieldCount) {
            int fifty = LeadingNumber(fields[n++]);
            position->fifty = fifty < 0 ? 0 : fifty;
        }
        if (n < fieldCount) {
            int ply = 2 * LeadingNumber(fields[n++]) - 2 + position->side;
            position->ply = ply < 0 ? 0 : ply;
        }
    }

    // Step 9. Counts and material from the board.
    for (int s = 0; s < 64; s++) {
        int piece = position->board[s];
        if (piece != NOPIECE) {
            position->count[piece]++;
            position->material[ColourOf(piece)] += PIECE_VALUE[piece];
        }
    }
    return 1;
}

// Writes the FEN of the position into the caller's buffer (FEN_BUFFER_SIZE bytes).
char *WriteFen(const Position *position, char *buffer)
{
    char *out = buffer;

    // Step 1. Placement, rank 8 first.
    int empty = 0;
    for (int s = 0; s < 64; s++) {
        int piece = position->board[s];
        if (piece == NOPIECE) {
            empty++;
        } else {
            if (empty != 0)
                *out++ = (char)('0' + empty);
            empty = 0;
            *out++ = PIECE_LETTER[piece];
        }
        if (FileOf(s) == 7) {
            if (empty != 0)
                *out++ = (char)('0' + empty);
            empty = 0;
            if (s != 63)
                *out++ = '/';
        }
    }

    // Step 2. Side to move.
    *out++ = ' ';
    *out++ = position->side == WHITE ? 'w' : 'b';

    // Step 3. Castling rights; the castled flags do not show.
    *out++ = ' ';
    if ((position->castling & 0x0F) == 0)
        *out++ = '-';
    for (int right = 0; right < 4; right++)
        if (position->castling & (1 << right))
            *out++ = CastlingLetter(position, right);

    // Steps 4 and 5. En passant and the counters.
    const char *ep = position->ep < NOSQUARE ? SquareName(position->ep) : "-";
    snprintf(out, FEN_BUFFER_SIZE - (out - buffer), " %s %d %d", ep, position->fifty,
             position->ply / 2 + 1);
    return buffer;
}

// The initial position of a game.
void SetStartPosition(Position *position)
{
    ReadFen(position, START_FEN);
}
