// Test entry point: builds the start-up tables once, quietly, as the engine does.
#include <gtest/gtest.h>

#include "driver/console.h"
#include "driver/startup.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    uciMode = 1;  // no size report lines
    StartUp();
    return RUN_ALL_TESTS();
}
