// The "perft" command: leaf counts of the legal move tree, per root move.
#include "driver/perft.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "driver/commands.h"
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

// A count run by the command looks at the input every PERFT_POLL_INTERVAL nodes
// three or more plies above the leaves: often enough to answer within a few
// milliseconds, rarely enough to cost nothing (a countdown at the nodes two plies
// up cost them 17 instructions each). A count called on its own (a test's)
// reads no input.
const int PERFT_POLL_INTERVAL = 32;
struct PerftPoll {
    int countdown;
    int serving; // a command's count is running
    int stopped; // its input ended it
};
static PerftPoll perftPoll = {PERFT_POLL_INTERVAL, 0, 0};

// Serves a line typed during a count. "exit", "stop", "?" and the end of input
// end it (the loop then sees the end of input too); "quit" quits, "isready" is
// answered; every other line is dropped.
static __attribute__((noinline, cold)) void PollPerftInput()
{
    perftPoll.countdown = PERFT_POLL_INTERVAL;
    if (!perftPoll.serving || !InputAvailable())
        return;
    InputLine input = {};
    const LineRead read = ReadInputLine(&input);
    const char *line = input.text;
    if (read == LINE_END)
        perftPoll.stopped = 1;
    else if (read != LINE_READ)
        ; // a line too long, refused aloud as a whole
    else if (IsTableCommand(line, "quit"))
        exit(0);
    else if (IsTableCommand(line, "isready"))
        Print("readyok\n");
    else if (IsCommand(line, "exit", 2) || IsTableCommand(line, "stop") ||
             IsTableCommand(line, "?"))
        perftPoll.stopped = 1;
    FreeInputLine(&input);
}

// Counts the leaves depth plies below the position by making every move; the
// lists are indexed by remaining depth, so depth may not exceed PERFT_MAX_DEPTH.
// The last ply counts the legal moves without making most of them. Once the
// count is stopped the result is partial and the caller drops it.
__attribute__((noinline, flatten)) uint64_t PerftCount(Position *position, int depth)
{
    if (depth == 0)
        return 1;
    if (depth == 1)
        return CountLeafMoves(position);
    MarkFreeMovers(position);
    if (depth == 2)
        return CountLastTwoPlies(position);
    if (--perftPoll.countdown == 0)
        PollPerftInput();
    GenerateMoves(position, depth);
    const MoveList *list = &moveLists[depth];
    const MoveEntry *entry = list->entries, *end = entry + list->count;
    uint64_t sum = 0;
    for (; entry < end; entry++) {
        if (!MakeMove(position, entry->move))
            continue;
        sum += PerftCount(position, depth - 1);
        UnmakeMove(position);
        if (perftPoll.stopped)
            break;
    }
    return sum;
}

// Prints the count under each legal root move, then the total, time and speed;
// a stopped run prints no summary, nor the root move it was counting.
void RunPerft(const Position *position, int depth)
{
    // Step 1. A private copy, its signature and the start time.
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    int signature = CounterSignature(copy);
    int t0 = PlatformMilliseconds();
    perftPoll.serving = 1;

    // Step 2. The root moves, each counted and printed, input looked at after each.
    Print("\n");
    uint64_t total = depth == 0 ? 1 : 0;
    char text[MOVE_TEXT_SIZE];
    if (depth > 0) {
        GenerateMoves(copy, depth);
        const MoveList *list = &moveLists[depth];
        for (int i = 0; i < list->count && !perftPoll.stopped; i++) {
            Move move = list->entries[i].move;
            if (!MakeMove(copy, move))
                continue;
            uint64_t n = PerftCount(copy, depth - 1);
            UnmakeMove(copy);
            if (perftPoll.stopped)
                break;
            Print("%s - ", MoveToText(move, text));
            Print("%llu\n", (unsigned long long)n);
            total += n;
            PollPerftInput();
        }
    }

    // Step 3. The summary and the counter check, unless stopped.
    if (!perftPoll.stopped) {
        int elapsed = PlatformMilliseconds() - t0;
        Print("\nNodes: %llu\n", (unsigned long long)total);
        Print("Time:  %lf\n", elapsed / 1000.0);
        // A run under the clock's millisecond is rated as if it took one.
        Print("Knps:  %lf\n\n",
              (double)total * 0.001 * 1000.0 / (double)(elapsed > 0 ? elapsed : 1));
        if (CounterSignature(copy) != signature)
            Print("\n\nSOMETHING WRONG WITH COUNTERS!\n\n");
    }
    perftPoll = {PERFT_POLL_INTERVAL, 0, 0};
    FreePosition(copy);
}

// The depth of the word when it is one of 0 to PERFT_MAX_DEPTH in plain digits,
// else -1: a sign, a letter or a trailing character is no depth.
static int PerftDepth(const char *word)
{
    int depth = 0;
    for (const char *c = word; *c != '\0'; c++) {
        if (*c < '0' || *c > '9')
            return -1;
        depth = 10 * depth + (*c - '0');
        if (depth > PERFT_MAX_DEPTH)
            return -1;
    }
    return depth;
}

// The command row "perft DEPTH"; depth 0 counts the position itself, a count of 1.
void PerftCommand(const char *line)
{
    LineWords words = SplitWords(line, 3);
    const int depth = words.count >= 2 ? PerftDepth(words.word[1]) : -2;
    FreeWords(&words);
    if (depth == -2) {
        Print("Perft needs a depth, 0 to %d\n", PERFT_MAX_DEPTH);
        return;
    }
    if (depth < 0) {
        Print("Perft depth must be 0 to %d\n", PERFT_MAX_DEPTH);
        return;
    }
    RunPerft(game.position, depth);
}
