// The "perft" command: leaf counts of the legal move tree, per root move.
#include "driver/perft.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "driver/game.h"
#include "driver/perft_leaf.h"
#include "io/console.h"
#include "io/words.h"
#include "movegen/generate.h"
#include "platform/platform.h"

// White's piece counts folded into one number, compared before and after a run
// to catch make/unmake that loses or invents pieces.
static int CounterSignature(const Position *position)
{
    const int32_t *count = position->count;
    return 9 * count[WQ] + 5 * count[WR] + 3 * count[WB] + 3 * count[WN] + count[WP];
}

// Counts the leaves depth plies below the position by making every move; the
// lists are indexed by remaining depth, so depth may not exceed PERFT_MAX_DEPTH.
// The last ply counts the legal moves without making most of them.
__attribute__((noinline, flatten)) uint64_t PerftCount(Position *position, int depth)
{
    if (depth == 0)
        return 1;
    if (depth == 1)
        return CountLeafMoves(position);
    MarkFreeMovers(position);
    if (depth == 2)
        return CountLastTwoPlies(position);
    GenerateMoves(position, depth);
    const MoveList *list = &moveLists[depth];
    const MoveEntry *entry = list->entries, *end = entry + list->count;
    uint64_t sum = 0;
    for (; entry < end; entry++) {
        if (!MakeMove(position, entry->move))
            continue;
        sum += PerftCount(position, depth - 1);
        UnmakeMove(position);
    }
    return sum;
}

// Prints the count under each legal root move, then the total, time and speed;
// "exit" typed between two root moves stops it without a summary.
void RunPerft(const Position *position, int depth)
{
    // Step 1. A private copy, its signature and the start time.
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    int signature = CounterSignature(copy);
    int t0 = PlatformMilliseconds();

    // Step 2. The root moves, each counted and printed, input looked at between them.
    GenerateMoves(copy, depth);
    Print("\n");
    const MoveList *list = &moveLists[depth];
    uint64_t total = 0;
    int stopped = 0;
    int inputOpen = 1;
    InputLine input = {};
    char text[MOVE_TEXT_SIZE];
    for (int i = 0; i < list->count; i++) {
        Move move = list->entries[i].move;
        if (!MakeMove(copy, move))
            continue;
        uint64_t n = PerftCount(copy, depth - 1);
        UnmakeMove(copy);
        Print("%s - ", MoveToText(move, text));
        Print("%llu\n", (unsigned long long)n);
        total += n;
        if (inputOpen && InputAvailable()) {
            // At the end of input the count runs on to its summary.
            LineRead read = ReadInputLine(&input);
            if (read == LINE_END)
                inputOpen = 0;
            else if (read == LINE_READ && IsCommand(input.text, "exit", 2)) {
                stopped = 1;
                break;
            }
        }
    }

    // Step 3. The summary and the counter check, unless stopped.
    if (!stopped) {
        int elapsed = PlatformMilliseconds() - t0;
        Print("\nNodes: %llu\n", (unsigned long long)total);
        Print("Time:  %lf\n", elapsed / 1000.0);
        // An elapsed time of 0 prints the runtime's inf or nan, as measured.
        Print("Knps:  %lf\n\n", (double)total * 0.001 * 1000.0 / (double)elapsed);
        if (CounterSignature(copy) != signature)
            Print("\n\nSOMETHING WRONG WITH COUNTERS!\n\n");
    }
    FreeInputLine(&input);
    FreePosition(copy);
}

// The command row "perft [depth]": a missing or non-positive depth counts one
// ply; depths past the move lists are refused.
void PerftCommand(const char *line)
{
    const char *word = SkipBlanks(SkipWord(SkipBlanks(line)));
    int depth = *word != '\0' ? TextToInt(word) : 1;
    if (depth < 1)
        depth = 1;
    if (depth > PERFT_MAX_DEPTH) {
        Print("Perft depth must be 1 to %d\n", PERFT_MAX_DEPTH);
        return;
    }
    RunPerft(game.position, depth);
}
