// Test entry point: builds the start-up tables once, quietly, as the engine does.
#include <gtest/gtest.h>

#include "board/tables.h"
#include "board/zobrist.h"
#include "io/console.h"
#include "movegen/movegen.h"
#include "search/hash.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    console.uci = 1;  // no size report lines
    InitBitboards();
    AllocateMoveLists();
    InitZobrist();
    AllocateHash();
    return RUN_ALL_TESTS();
}
