// Per-ply move lists and the two pseudo-legal generators.
#pragma once
#include "board/position.h"

struct MoveEntry {
    Move move;
    int32_t score;
};

// Larger than any pseudo-legal list of a real game; AddMove drops moves past
// the end, so even a board of queens cannot write past a buffer.
const int MOVE_LIST_CAPACITY = 256;
const int MOVE_LIST_COUNT = 66;
const int NOTATION_LIST = 65;

struct MoveList {
    MoveEntry *entries;
    int32_t count;
};

extern MoveList moveLists[MOVE_LIST_COUNT];

// The append of AddMove for the generators' inner loops: a full list drops the move.
inline void PushMove(MoveList *list, Move move)
{
    if (list->count < MOVE_LIST_CAPACITY)
        list->entries[list->count++].move = move;
}

void AllocateMoveLists();
void AddMove(int from, int to, int piece, int captured, int promotion, int ply);
void GenerateMoves(const Position *position, int ply);
void GenerateCaptures(const Position *position, int ply);
