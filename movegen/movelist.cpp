// The per-ply move lists.
#include <cstdio>
#include <cstdlib>

#include "movegen/movelist.h"

MoveList moveLists[MOVE_LIST_COUNT];

// Allocates every list buffer once at start-up; they are never grown or freed.
void AllocateMoveLists()
{
    for (int ply = 0; ply < MOVE_LIST_COUNT; ply++) {
        if (moveLists[ply].entries == nullptr) {
            moveLists[ply].entries =
                static_cast<MoveEntry *>(calloc(MOVE_LIST_CAPACITY, sizeof(MoveEntry)));
            if (moveLists[ply].entries == nullptr) {
                fputs("Out of memory for the move lists\n", stderr);
                exit(1);
            }
        }
        moveLists[ply].count = 0;
    }
}
