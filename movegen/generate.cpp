// The full pseudo-legal generator into the move list of a ply.
#include "movegen/generator.h"
#include "movegen/movegen.h"

// Fills list ply with every pseudo-legal move of the side to move, in the order
// of GenerateMovesTo.
void GenerateMoves(const Position *position, int ply)
{
    MoveList *list = &moveLists[ply];
    ListWriter writer = {list->entries, list->entries + MOVE_LIST_CAPACITY};
    GenerateMovesTo(writer, position);
    list->count = (int32_t)(writer.next - list->entries);
}
