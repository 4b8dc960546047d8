// Lines of the search continued with the moves the hash holds.
#include "search/hashline.h"

#include "board/makemove.h"
#include "movegen/generate.h"
#include "search/alphabeta.h"
#include "search/hash.h"
#include "search/search.h"

int ExtendLineFromHash(Position *position, Move *moves, int length, int depth)
{
    // A line that does not fit the position (a test's, made up) is left as it is.
    int made = 0;
    while (made < length && IsGeneratedMove(position, moves[made]) &&
           MakeMove(position, moves[made]))
        made++;
    while (made == length && length < depth && length < PV_SIZE - 1) {
        const HashEntry *entry = ProbeHash(position->key);
        if (!entry || !entry->move || !IsGeneratedMove(position, entry->move) ||
            !MakeMove(position, entry->move))
            break;
        moves[length++] = entry->move;
        made++;
        if (CountRepetitions(position) >= 2)
            break;
    }
    while (made-- > 0)
        UnmakeMove(position);
    return length;
}
