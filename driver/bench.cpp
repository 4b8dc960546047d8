// The bench: searches each position to a fixed depth from a cleared state, exactly as Think runs
// its iterations, and prints the total node count (the signature) and the speed. A change of the
// count is a change of behaviour; the speed is only a measurement.
#include "driver/bench.h"

#include <climits>
#include <cstring>

#include "board/fen.h"
#include "board/notation.h"
#include "driver/bench_positions.h"
#include "io/console.h"
#include "io/words.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/search.h"
#include "search/think.h"
#include "search/timecontrol.h"

int benchRunning;

// The depth named by the words, or 0 when they name none in range.
static int BenchDepth(const char *const *words, int count)
{
    if (count == 0)
        return BENCH_DEFAULT_DEPTH;
    int depth = TextToInt(words[0]);
    return count == 1 && depth >= 1 && depth <= 63 ? depth : 0;
}

// Searches every position silently and prints a line for each, then the totals. The settings of
// the game's searches are kept aside, so a bench at the prompt leaves them as they were.
static void SearchPositions(int depth)
{
    // Step 1. The bench's own settings: the depth alone, no clock, output for no front end.
    const SearchLimits limits = searchLimits;
    const TimeControl time = timeControl;
    const int protocol = console.protocol;
    searchLimits = SearchLimits();
    searchLimits.multiPV = 1;
    SetFixedTime(INT_MAX);
    console.protocol = PROTOCOL_UCI;
    benchRunning = 1;

    // Step 2. Each position from a cleared state, with the search output silenced.
    Position *position = NewPosition();
    long long total = 0;
    long long milliseconds = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; i++) {
        ReadFen(position, BENCH_POSITIONS[i]);
        ClearSearchState();
        searchLimits.depth = depth;
        console.silent = 1;
        int start = PlatformMilliseconds();
        SearchResult result = Think(position);
        int elapsed = PlatformMilliseconds() - start;
        console.silent = 0;
        long long count = searchStatus.nodes + searchStatus.qnodes;
        total += count;
        milliseconds += elapsed;
        char text[MOVE_TEXT_SIZE];
        Print("%2d %12lld %6d ms  %s\n", i + 1, count, elapsed, MoveToText(result.move, text));
    }
    FreePosition(position);

    // Step 3. The signature and the speed.
    Print("positions: %d  depth: %d  time: %lld ms\n", BENCH_POSITION_COUNT, depth, milliseconds);
    Print("signature: %lld\n", total);
    Print("nodes per second: %lld\n", milliseconds > 0 ? total * 1000 / milliseconds : 0);

    benchRunning = 0;
    console.protocol = protocol;
    timeControl = time;
    searchLimits = limits;
}

int RunBench(const char *const *words, int count)
{
    if (count == 1 && strcmp(words[0], "list") == 0) {
        for (int i = 0; i < BENCH_POSITION_COUNT; i++)
            Print("%s\n", BENCH_POSITIONS[i]);
        return 1;
    }
    int depth = BenchDepth(words, count);
    if (depth == 0) {
        Print("usage: bench [depth 1..63 | list]\n");
        return 0;
    }
    SearchPositions(depth);
    return 1;
}

void BenchCommand(const char *line)
{
    LineWords words = SplitWords(line, 3);
    if (words.count >= 1)
        RunBench(words.word + 1, words.count - 1);
    FreeWords(&words);
}
