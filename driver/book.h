// The opening book: a Polyglot file, read where it lies, a few entries a move.
#pragma once
#include <cstdint>

#include "board/position.h"

// The most moves one position of a book lists; the legal ones are kept.
const int BOOK_MOVE_CAPACITY = 64;

struct BookMove {
    Move move;
    int weight;
};

// The legal moves the book gives a position, in the file's order.
struct BookMoves {
    BookMove entries[BOOK_MOVE_CAPACITY];
    int count;
    long total; // the sum of their weights
};

// The book settings of the OwnBook, Book File and Best Book Move options.
extern int ownBook;
extern int bestBookMove;
void SetBookFile(const char *path); // none when empty or "<empty>"
const char *BookFile();

// Restarts the generator of the weighted picks: the same seed, the same picks.
void SeedBook(uint64_t seed);

// The book's moves for the position; 0 when no file is set, or when the file is no book, after
// one line saying why (once for each setting).
int ReadBookMoves(const Position *position, BookMoves *moves);

// The move the book plays: the heaviest with Best Book Move, otherwise drawn by weight; 0 when
// the position is not in the book. The reply is the book's heaviest answer to it, or 0.
struct BookChoice {
    Move move;
    int weight;
    Move reply;
};
BookChoice ChooseBookMove(const Position *position);

// The book moves of the game position, one a line after a blank (move, weight, share), and an
// empty line: what xboard's "bk" and the console's "book" print.
void BookCommand(const char *line);
