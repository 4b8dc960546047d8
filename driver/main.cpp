// Entry point: reads the command line, builds the tables in order, and runs the command loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/bench.h"
#include "driver/book.h"
#include "driver/commands.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/startup.h"
#include "io/console.h"
#include "io/words.h"
#include "platform/platform.h"
#include "search/hash.h"

// Opens the log for "-log", seeds the book's picks from "-bookseed" (from the clock without it)
// and returns the size given by the last "-hash" (0 when none); bench receives the index of the
// word "bench" (0 when none), whose arguments are the words after it.
static int ReadCommandLine(int argc, char **argv, int *bench)
{
    int hashMegabytes = 0;
    *bench = 0;
    SeedBook((uint64_t)time(nullptr));
    for (int i = 1; i < argc && !*bench; i++) {
        if (strcmp(argv[i], "-log") == 0 && !console.log)
            console.log = PlatformOpenLog("tavol.log"); // silently without a log when refused
        if (strcmp(argv[i - 1], "-hash") == 0)
            hashMegabytes = TextToInt(argv[i]);
        else if (strcmp(argv[i - 1], "-bookseed") == 0)
            SeedBook(strtoull(argv[i], nullptr, 10));
        else if (strcmp(argv[i], "bench") == 0)
            *bench = i;
    }
    return hashMegabytes;
}

// "tavol bench ...": the bench alone, with no banner and no size report, and the exit.
static int Bench(int argc, char **argv, int bench, int hashMegabytes)
{
    console.protocol = PROTOCOL_UCI;
    StartUp();
    if (hashMegabytes != 0)
        ResizeHash(hashMegabytes);
    int done = RunBench(argv + bench + 1, argc - bench - 1);
    if (console.log)
        fclose(console.log);
    return done ? 0 : 2;
}

int main(int argc, char **argv)
{
    PlatformInit();

    // Step 1. The command line; the log is open before the first character is printed.
    int bench;
    int hashMegabytes = ReadCommandLine(argc, argv, &bench);
    if (bench)
        return Bench(argc, argv, bench, hashMegabytes);

    // Step 2. The banner.
    Highlight(1);
    Print("\n");
    Print("%s", ENGINE_NAME);
    Print(" (");
    Print("%s", BUILD_DATE);
    Print(")\n\n");
    Highlight(0);

    // Step 3. Console or pipe; after the banner, so the banner is printed whatever the input.
    InitInput();

    // Step 4. The tables.
    StartUp();

    // Step 5. A size from "-hash" replaces the default tables.
    if (hashMegabytes != 0) {
        Print("resize hash:\n");
        ResizeHash(hashMegabytes);
    }
    Print("\n");

    // Step 6. The game position, at the start of a game.
    ResetGame();

    // Step 7. The command loop, until "quit" or the end of input.
    CommandLoop();

    if (console.log)
        fclose(console.log);
    return 0;
}
