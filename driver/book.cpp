// The Polyglot book: entries of 16 bytes sorted by key (key 8, move 2, weight 2, learn 4, all
// big-endian), found by binary search in the file, so a book of any size costs no memory.
#include "driver/book.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/notation.h"
#include "board/polyglot.h"
#include "driver/game.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "platform/platform.h"

int ownBook = 0;
int bestBookMove = 0;

namespace
{

const int ENTRY_SIZE = 16;
// Entries looked at when the file is opened: random bytes are out of order or hold moves
// no book writes long before this many.
const int SAMPLE_COUNT = 64;

char *bookFile = nullptr;
int problemTold = 0;
uint64_t pickState = 0x9E3779B97F4A7C15ULL;

struct Entry {
    uint64_t key;
    unsigned move;
    unsigned weight;
};

uint64_t BigEndian(const unsigned char *bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; i++)
        value = value << 8 | bytes[i];
    return value;
}

int ReadEntry(FILE *file, long long index, Entry *entry)
{
    unsigned char bytes[ENTRY_SIZE];
    if (!PlatformReadAt(file, index * ENTRY_SIZE, bytes, sizeof bytes))
        return 0;
    entry->key = BigEndian(bytes, 8);
    entry->move = (unsigned)BigEndian(bytes + 8, 2);
    entry->weight = (unsigned)BigEndian(bytes + 10, 2);
    return 1;
}

// A move as the format writes it: to file and row in bits 0 to 5, from in 6 to 11, the
// promotion (1 knight to 4 queen) in 12 to 14, rows counted from rank 1.
int MoveFieldOk(unsigned move)
{
    return move == 0 || (move >> 12 <= 4 && (move & 63) != (move >> 6 & 63));
}

void TellProblem(const char *reason)
{
    if (problemTold)
        return;
    problemTold = 1;
    const char *file = bookFile ? bookFile : "";
    if (console.protocol == PROTOCOL_UCI)
        Print("info string book %s: %s\n", file, reason);
    else if (console.protocol == PROTOCOL_XBOARD)
        Print("telluser book %s: %s\n", file, reason);
    else
        Print("Book %s: %s\n", file, reason);
}

// The number of entries of an open book, or -1 after telling what is wrong with it.
long long CountEntries(FILE *file)
{
    const long long size = PlatformFileSize(file);
    if (size < 0) {
        TellProblem("not a readable file");
        return -1;
    }
    if (size % ENTRY_SIZE != 0) {
        TellProblem("not a Polyglot book (its size is no multiple of 16 bytes)");
        return -1;
    }
    const long long count = size / ENTRY_SIZE;
    Entry entry;
    uint64_t previous = 0;
    for (int i = 0; i < SAMPLE_COUNT && count > 0; i++) {
        const long long index = count * i / SAMPLE_COUNT;
        if (!ReadEntry(file, index, &entry)) {
            TellProblem("not a readable file");
            return -1;
        }
        if (entry.key < previous) {
            TellProblem("not a Polyglot book (its entries are out of order)");
            return -1;
        }
        if (!MoveFieldOk(entry.move)) {
            TellProblem("not a Polyglot book (an entry holds no move)");
            return -1;
        }
        previous = entry.key;
    }
    return count;
}

// The first entry whose key is not below the key.
long long LowerBound(FILE *file, long long count, uint64_t key)
{
    long long low = 0;
    long long high = count;
    Entry entry;
    while (low < high) {
        const long long middle = low + (high - low) / 2;
        if (!ReadEntry(file, middle, &entry))
            return count;
        if (entry.key < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The format writes castling as the king taking its own rook, which is how the
// notation reads castling too.
static void FormatMoveText(unsigned move, char *text)
{
    static const char PROMOTIONS[] = " nbrq";
    const int to = 8 * (7 - (int)(move >> 3 & 7)) + (int)(move & 7);
    const int from = 8 * (7 - (int)(move >> 9 & 7)) + (int)(move >> 6 & 7);
    snprintf(text, MOVE_TEXT_SIZE, "%s%s", SquareName(from), SquareName(to));
    if (move >> 12) {
        text[4] = PROMOTIONS[move >> 12];
        text[5] = '\0';
    }
}

// The engine's move for the entry, or 0 when it is none of the legal moves (keys collide).
Move LegalMove(const Position *position, unsigned field)
{
    static Position *scratch = nullptr;
    if (!scratch)
        scratch = NewPosition();
    char text[MOVE_TEXT_SIZE];
    FormatMoveText(field, text);
    const Move move = ParseMove(position, text);
    if (move == 0 || !IsGeneratedMove(position, move))
        return 0;
    CopyPosition(scratch, position);
    return MakeMove(scratch, move) ? move : 0;
}

uint64_t NextPick()
{
    pickState ^= pickState << 13;
    pickState ^= pickState >> 7;
    pickState ^= pickState << 17;
    return pickState;
}

int Heaviest(const BookMoves &moves)
{
    int best = 0;
    for (int i = 1; i < moves.count; i++)
        if (moves.entries[i].weight > moves.entries[best].weight)
            best = i;
    return best;
}

} // namespace

void SetBookFile(const char *path)
{
    free(bookFile);
    bookFile = nullptr;
    problemTold = 0;
    if (*path != '\0' && strcmp(path, "<empty>") != 0) {
        bookFile = (char *)malloc(strlen(path) + 1);
        if (bookFile)
            strcpy(bookFile, path);
    }
}

const char *BookFile()
{
    return bookFile ? bookFile : "";
}

void SeedBook(uint64_t seed)
{
    pickState = seed ? seed : 1; // the generator never leaves 0
}

int ReadBookMoves(const Position *position, BookMoves *moves)
{
    moves->count = 0;
    moves->total = 0;
    if (!bookFile)
        return 0;
    FILE *file = fopen(bookFile, "rb");
    if (!file) {
        TellProblem("cannot be opened");
        return 0;
    }
    const long long count = CountEntries(file);
    if (count >= 0) {
        const uint64_t key = PolyglotKey(position);
        Entry entry;
        for (long long i = LowerBound(file, count, key);
             i < count && moves->count < BOOK_MOVE_CAPACITY && ReadEntry(file, i, &entry) &&
             entry.key == key;
             i++) {
            const Move move = entry.weight ? LegalMove(position, entry.move) : 0;
            if (move == 0)
                continue;
            moves->entries[moves->count++] = {move, (int)entry.weight};
            moves->total += entry.weight;
        }
    }
    fclose(file);
    return count >= 0;
}

BookChoice ChooseBookMove(const Position *position)
{
    BookChoice choice = {0, 0, 0};
    BookMoves moves;
    if (!ReadBookMoves(position, &moves) || moves.count == 0)
        return choice;
    int chosen = Heaviest(moves);
    if (!bestBookMove) {
        long pick = (long)(NextPick() % (uint64_t)moves.total);
        for (chosen = 0; pick >= moves.entries[chosen].weight; chosen++)
            pick -= moves.entries[chosen].weight;
    }
    choice.move = moves.entries[chosen].move;
    choice.weight = moves.entries[chosen].weight;
    Position *after = NewPosition();
    CopyPosition(after, position);
    if (MakeMove(after, choice.move) && ReadBookMoves(after, &moves) && moves.count > 0)
        choice.reply = moves.entries[Heaviest(moves)].move;
    FreePosition(after);
    return choice;
}

void BookCommand(const char *)
{
    BookMoves moves;
    char text[MOVE_TEXT_SIZE];
    if (!ReadBookMoves(game.position, &moves))
        Print(" no book\n");
    else if (moves.count == 0)
        Print(" no book moves\n");
    for (int i = 0; i < moves.count; i++)
        Print(" %-6s %6d %5.1f%%\n", MoveToText(moves.entries[i].move, text),
              moves.entries[i].weight, 100.0 * moves.entries[i].weight / moves.total);
    Print("\n");
}
