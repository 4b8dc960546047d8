// The one start-up sequence, so the engine and the programs that test it build the same tables.
#include "driver/startup.h"

#include "board/tables.h"
#include "board/zobrist.h"
#include "movegen/movelist.h"
#include "search/hash.h"

void StartUp()
{
    // Step 1. The geometry tables: square bits, spans, attack sets and the slider tables.
    InitBitboards();

    // Step 2. The move list of every ply, allocated once and never grown.
    AllocateMoveLists();

    // Step 3. The hash keys, before any position is read and keyed.
    InitZobrist();

    // Step 4. The main and pawn hash tables at their default size.
    AllocateHash();
}
