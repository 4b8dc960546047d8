// The move list record, the per-ply lists and the writer that fills a list.
#pragma once
#include "board/position.h"

struct MoveEntry {
    Move move;
    int32_t score;
};

// Larger than any pseudo-legal list of a real game; the writer drops moves past
// the end, so even a board of queens cannot write past a buffer.
const int MOVE_LIST_CAPACITY = 256;
// One list per search ply, and per perft depth up to 65.
const int MOVE_LIST_COUNT = 66;

struct MoveList {
    MoveEntry *entries;
    int32_t count;
};

extern MoveList moveLists[MOVE_LIST_COUNT];

// Where the generators write a list: the next free entry and the end of the buffer.
struct ListWriter {
    MoveEntry *next;
    MoveEntry *end;
    // A list is written in the order the search and the "list" output expect.
    static const bool KEEPS_ORDER = true;
};

// Appends a move to the writer's list; a full list drops the move.
inline void Emit(ListWriter &writer, int from, int to, int piece, int captured, int promotion)
{
    if (writer.next < writer.end)
        (writer.next++)->move = ComposeMove(from, to, piece, captured, promotion);
}

// Promotions, en passant and castling go into the list as every other move.
inline void EmitSpecial(ListWriter &writer, int from, int to, int piece, int captured,
                        int promotion)
{
    Emit(writer, from, to, piece, captured, promotion);
}
inline void EmitCastling(ListWriter &writer, int from, int to, int king)
{
    Emit(writer, from, to, king, NOPIECE, NOPIECE);
}

// Allocates every list buffer once at start-up.
void AllocateMoveLists();
