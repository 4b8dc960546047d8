// The full pseudo-legal generator into a move list.
#include "movegen/allmoves.h"
#include "movegen/generate.h"

// GenerateMoveList for a side that may have more moves than a list holds: the
// writer drops what does not fit.
__attribute__((noinline, cold)) static void GenerateIntoFullList(const Position *position,
                                                                 MoveList *list)
{
    ListWriter writer = {list->entries, list->entries + MOVE_LIST_CAPACITY};
    GenerateMovesTo(writer, position);
    list->count = (int32_t)(writer.next - list->entries);
}

// Every pseudo-legal move into the list, written by the one generator template,
// without a test of the list's end where the side cannot overflow it.
void GenerateMoveList(const Position *position, MoveList *list)
{
    const int side = position->side;
    if (!ListHoldsEveryMove(position)) {
        GenerateIntoFullList(position, list);
        return;
    }
    MoveEntry *next;
    if (side == WHITE) {
        ForSide<RoomyListWriter, WHITE> writer = {{list->entries}};
        GenerateMovesTo(writer, position);
        next = writer.next;
    } else {
        ForSide<RoomyListWriter, BLACK> writer = {{list->entries}};
        GenerateMovesTo(writer, position);
        next = writer.next;
    }
    list->count = (int32_t)(next - list->entries);
}

// MakeMove trusts the move it is given: only a generated one may be made. The list is this
// test's own, not a ply's: a move read while a search runs must leave the search's lists alone.
int IsGeneratedMove(const Position *position, Move move)
{
    static MoveEntry entries[MOVE_LIST_CAPACITY];
    MoveList list = {entries, 0};
    GenerateMoveList(position, &list);
    for (int i = 0; i < list.count; i++)
        if (list.entries[i].move == move)
            return 1;
    return 0;
}
