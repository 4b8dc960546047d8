// Whether FEN text is a position the engine may play from. A position with two kings of a
// colour, none, or the side not to move in check breaks the search's assumptions; a text whose
// fields are not FEN would be read as some other position than the one meant.
#include "board/fencheck.h"

#include <cstring>

#include "board/attacks.h"
#include "board/fen.h"

// Eight ranks of eight squares, piece letters and digits only, no pawn where none can stand.
static const char *PlacementRefusal(const char *field)
{
    int rank = 1, squares = 0;
    for (const char *c = field; *c != '\0'; c++) {
        if (*c == '/') {
            if (squares != 8)
                return "a rank that is not eight squares";
            rank++;
            squares = 0;
            continue;
        }
        if (*c >= '1' && *c <= '8')
            squares += *c - '0';
        else if (strchr("PNBRQKpnbrqk", *c))
            squares++;
        else
            return "a character that is no piece in the placement";
        if ((*c == 'P' || *c == 'p') && (rank == 1 || rank == 8))
            return "a pawn on the first or last rank";
        if (squares > 8)
            return "a rank that is not eight squares";
    }
    if (squares != 8)
        return "a rank that is not eight squares";
    return rank == 8 ? nullptr : "not eight ranks";
}

// The fields after the placement; the en-passant field may be missing before the counters.
static const char *FieldsRefusal(char **fields, int count)
{
    if (count < 2)
        return "no side to move";
    if (strcmp(fields[1], "w") != 0 && strcmp(fields[1], "b") != 0)
        return "the side to move is not w or b";
    if (count > 2 && strcmp(fields[2], "-") != 0 &&
        strspn(fields[2], "KQkqABCDEFGHabcdefgh") != strlen(fields[2]))
        return "a castling field that is not - or of KQkq and rook files";
    int n = 3;
    if (n < count && !IsFenNumber(fields[n])) {
        const char *ep = fields[n++];
        int square =
            strlen(ep) == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8';
        if (strcmp(ep, "-") != 0 && !square)
            return "an en-passant field that is not - or a square";
    }
    for (; n < count; n++)
        if (!IsFenNumber(fields[n]))
            return "a move counter that is no number";
    return nullptr;
}

// Exactly one king each, and no king that the side to move could take.
const char *PositionRefusal(const Position *position)
{
    if (position->count[WK] != 1)
        return "not one white king";
    if (position->count[BK] != 1)
        return "not one black king";
    if (IsAttacked(position, position->king[position->opp], position->side))
        return "the side not to move is in check";
    return nullptr;
}

const char *FenRefusal(const char *text)
{
    if (text == nullptr)
        return "no position";
    // The fields as the reader splits them.
    FenFields split;
    const int count = SplitFenFields(text, &split);
    char **fields = split.fields;
    if (count == 0)
        return "no position";
    const char *refusal = PlacementRefusal(fields[0]);
    if (!refusal)
        refusal = FieldsRefusal(fields, count);
    if (refusal)
        return refusal;

    // The form is right: the reader takes the text as it stands.
    // Made at the first call; a guarded static would pull in the C++ runtime library.
    static Position *scratch;
    if (!scratch)
        scratch = NewPosition();
    ReadFen(scratch, text);
    return PositionRefusal(scratch);
}

int ReadCheckedFen(Position *position, const char *text, const char **reason)
{
    *reason = FenRefusal(text);
    return *reason == nullptr && ReadFen(position, text);
}
