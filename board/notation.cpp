// Coordinate move text in and out.
#include "board/notation.h"

#include <cctype>
#include <cstring>

const char PROMOTION_LETTER[16] = {0,   0,   0,   0,   'n', 'n', 'b', 'b',
                                   'r', 'r', 'q', 'q', 0,   0,   0,   0};

// The square named by a file letter and a rank digit, or NOSQUARE.
static int ParseSquare(const char *text)
{
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        return NOSQUARE;
    return (text[0] - 'a') + 8 * ('8' - text[1]);
}

bool chess960 = false;

// The castling word of one of the side to move's rights, from the position's record.
static Move CastlingMove(const Position *position, int right)
{
    const CastlingRecord &castle = position->castle;
    return ComposeCastling(castle.kingFrom[right / 2], castle.kingTo[right], WK | position->side,
                           castle.rookFrom[right]);
}

// Castling's word for the king's text, or 0: the king onto its own rook with the
// right, or onto its target when no step of one square gets there (the two-file
// step of standard chess). Both are read in either notation, as front ends send
// either.
static Move CastlingFromSquares(const Position *position, int from, int to)
{
    const int side = position->side;
    const CastlingRecord &castle = position->castle;
    if (position->board[from] != (WK | side) || from != castle.kingFrom[side])
        return 0;
    for (int right = CastlingRight(side, true); right <= CastlingRight(side, false); right++) {
        const bool ontoRook = to == castle.rookFrom[right] && (position->castling & (1 << right));
        const bool noStep = to != from + 1 && to != from - 1 && to == castle.kingTo[right];
        if (ontoRook || noStep)
            return CastlingMove(position, right);
    }
    return 0;
}

// Turns coordinate text, or castling as O-O or O-O-O (or with zeros), into the
// move word generation would produce for it, or 0 when the text is malformed or
// the from square is empty. Legality is the caller's test (against the generated
// list).
Move ParseMove(const Position *position, const char *text)
{
    if (strcmp(text, "O-O") == 0 || strcmp(text, "0-0") == 0)
        return CastlingMove(position, CastlingRight(position->side, true));
    if (strcmp(text, "O-O-O") == 0 || strcmp(text, "0-0-0") == 0)
        return CastlingMove(position, CastlingRight(position->side, false));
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
    if (length == 4)
        if (const Move castling = CastlingFromSquares(position, from, to))
            return castling;
    int colour = ColourOf(piece);
    int captured = position->board[to];
    // Only a diagonal pawn move onto an empty ep takes en passant: a lenient
    // FEN may name an ep square that a push reaches or a piece stands on.
    if ((piece == WP || piece == BP) && to == position->ep && FileOf(from) != FileOf(to) &&
        captured == NOPIECE)
        captured = WP | (1 - colour);
    int promotion = NOPIECE;
    if (length == 5) {
        // Some front ends write the piece letter in upper case (a7a8Q).
        char letter = text[4] >= 'A' && text[4] <= 'Z' ? (char)(text[4] - 'A' + 'a') : text[4];
        switch (letter) {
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

static int IsFile(char c)
{
    return c >= 'a' && c <= 'h';
}
static int IsRank(char c)
{
    return c >= '1' && c <= '8';
}
static int IsPromotionLetter(char c)
{
    return c != '\0' && strchr("QRBNqrbn", c) != nullptr;
}

// A word that only looks like a move is still a refused move to whoever typed it, not an
// unknown command.
int LooksLikeMove(const char *text)
{
    size_t end = strnlen(text, 12);
    while (end > 0 && (text[end - 1] == '+' || text[end - 1] == '#'))
        end--;
    if (end < 2 || end > 7)
        return 0;
    char word[8];
    for (size_t i = 0; i < end; i++)
        word[i] = text[i];
    word[end] = '\0';
    static const char *const CASTLING[] = {"O-O", "O-O-O", "0-0", "0-0-0"};
    for (const char *castling : CASTLING)
        if (strcmp(word, castling) == 0)
            return 1;
    if ((end == 4 || end == 5) && IsFile((char)tolower(word[0])) && IsRank(word[1]) &&
        IsFile((char)tolower(word[2])) && IsRank(word[3]) &&
        (end == 4 || IsPromotionLetter(word[4])))
        return 1;

    // Standard notation: [piece][file][rank][x]square[[=]promotion].
    size_t i = word[0] != '\0' && strchr("KQRBN", word[0]) ? 1 : 0;
    if (end >= 3 && IsPromotionLetter(word[end - 1]) &&
        (word[end - 2] == '=' || IsRank(word[end - 2]))) {
        end--;
        if (word[end - 1] == '=')
            end--;
    }
    if (end < i + 2 || !IsFile(word[end - 2]) || !IsRank(word[end - 1]))
        return 0;
    if (i < end - 2 && IsFile(word[i]))
        i++;
    if (i < end - 2 && IsRank(word[i]))
        i++;
    if (i < end - 2 && word[i] == 'x')
        i++;
    return i == end - 2;
}

// Writes the coordinate text of a move (e2e4, e7e8q) into buffer and returns it;
// castling is the king's target in standard chess, its rook's square in Chess960 and for a
// king that stays or steps one square, whose target would read as no move or as the step.
char *MoveToText(Move move, char *buffer)
{
    const int step = MoveTo(move) - MoveFrom(move);
    const bool ontoRook = IsCastling(move) && (chess960 || (step >= -1 && step <= 1));
    const char *from = SquareName(MoveFrom(move));
    const char *to = SquareName(ontoRook ? MoveRookFrom(move) : MoveTo(move));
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
