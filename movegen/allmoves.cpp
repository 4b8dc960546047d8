// The full pseudo-legal generator into a move list.
#include "movegen/allmoves.h"
#include "movegen/generate.h"

// Every pseudo-legal move into the list, written by the one generator template.
void GenerateMoveList(const Position *position, MoveList *list)
{
    ListWriter writer = {list->entries, list->entries + MOVE_LIST_CAPACITY};
    GenerateMovesTo(writer, position);
    list->count = (int32_t)(writer.next - list->entries);
}
