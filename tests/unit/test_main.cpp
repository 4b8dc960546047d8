// Test entry point: builds the start-up tables once, quietly, as the engine does.
#include <gtest/gtest.h>

#include "driver/startup.h"
#include "io/console.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    console.protocol = PROTOCOL_UCI;  // no size report lines
    StartUp();
    return RUN_ALL_TESTS();
}
