// The EPD test-suite runner: search each position of a file for a fixed time
// and compare the best move with the solution text of its line.
#include "driver/epd.h"

#include <climits>
#include <cstring>

#include "board/fen.h"
#include "board/fencheck.h"
#include "board/notation.h"
#include "driver/game.h"
#include "io/console.h"
#include "io/words.h"
#include "movegen/san.h"
#include "search/control.h"
#include "search/deepening.h"
#include "search/output.h"
#include "search/search.h"
#include "search/think.h"
#include "search/timecontrol.h"

// Seconds to milliseconds, truncated toward zero and kept inside an int.
int SecondsToMilliseconds(double seconds)
{
    double ms = seconds * 1000.0;
    if (!(ms > 0.0))
        return 0; // also NaN
    if (ms >= (double)INT_MAX)
        return INT_MAX;
    return (int)ms;
}

// The verdict on a move: a plain substring test of its SAN, then its
// coordinates, over the whole line; an avoid-move line inverts it.
int EpdMoveMatches(const Position *position, const char *line, Move move)
{
    if (move == 0)
        return 0;
    char san[SAN_TEXT_SIZE];
    char text[MOVE_TEXT_SIZE];
    int match = strstr(line, MoveToSan(position, move, san)) != nullptr;
    if (!match)
        match = strstr(line, MoveToText(move, text)) != nullptr;
    if (strstr(line, "am") && !strstr(line, "bm"))
        match = !match;
    return match;
}

// The test position's rule: the verdict on every iteration, the streak of
// matching depths, and the time to the solution.
struct EpdRecord {
    const char *line;
    int confirmations;
    int deepest; // the last depth the streak counted
    int streak;
    double time; // seconds to the first match of the streak, or the whole time
};

// The streak counts matching depths, each deeper than the last one counted, so
// a re-searched depth does not lengthen it. A score that holds inside the next
// window and a long enough streak end the deepening, the line printed bright.
static int EpdIterationDone(const Position *position, const Iteration &iteration, void *context)
{
    EpdRecord &record = *(EpdRecord *)context;
    int match =
        searchLines.bestLength > 0 && EpdMoveMatches(position, record.line, searchLines.best[0]);
    if (!match) {
        record.streak = 0;
        Print("  no ");
        record.time = timeControl.hard / 1000.0;
    } else {
        if (iteration.confirmedDepth > record.deepest) {
            record.deepest = iteration.confirmedDepth;
            record.streak++;
        }
        Highlight(1);
        Print(" yes ");
        Highlight(0);
        if (record.streak == 1)
            record.time = ElapsedMilliseconds() / 1000.0;
    }
    int solved = iteration.holds && record.streak >= record.confirmations;
    if (solved)
        Highlight(1);
    PrintSearchInfo(position, iteration.depth, iteration.score, iteration.marker);
    Highlight(0);
    return solved;
}

// Searches one test position by iterative deepening until the move has
// matched in enough successive depths, or the time is up.
void SolveEpdPosition(Position *position, const char *line, int confirmations, int *total,
                      int *solved, double *time)
{
    // Step 1. The search state, on a copy. Step 2. No line of an earlier
    // position may be judged here, so the best line starts empty.
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
    Position *copy = BeginSearch(MODE_EPD, position);

    // Step 3. An unsolved position counts the whole time.
    EpdRecord record = {line, confirmations, 0, 0, timeControl.hard / 1000.0};

    // Step 4. Deepen; an interrupted iteration is not judged.
    Deepen(copy, {EpdIterationDone, &record});

    // Step 5. The count.
    FreePosition(copy);
    (*total)++;
    if (record.streak > 0)
        (*solved)++;
    *time = record.time;
}

// Runs every position of an opened test file and prints the running score.
void RunEpdTest(FILE *file, double seconds, int confirmations)
{
    // Step 1. Keep the game, and give every position the same time.
    Position *saved = NewPosition();
    CopyPosition(saved, game.position);
    SetFixedTime(SecondsToMilliseconds(seconds));

    // Step 2. Each line: set it up, print it, solve it, print the score.
    int total = 0;
    int solved = 0;
    double sum = 0.0;
    char line[EPD_LINE_SIZE];
    int more = fgets(line, EPD_LINE_SIZE, file) != nullptr;
    while (more) {
        int ok = ReadFen(game.position, line);
        Print("%s", line);
        Print("\n");
        if (!ok)
            break; // a line shorter than five characters ends the run
        const char *reason = PositionRefusal(game.position);
        if (reason) {
            RefusePosition(reason); // the search cannot take it: on to the next line
            more = fgets(line, EPD_LINE_SIZE, file) != nullptr;
            continue;
        }
        double t = 0.0;
        SolveEpdPosition(game.position, line, confirmations, &total, &solved, &t);
        Print("\nScore: %d / ", solved);
        Print("%d\n", total);
        sum += t * t;
        Print("<Sq. time> = %lf\n\n", sum / total);
        if (searchStatus.stop == STOP_ABANDON)
            break; // "exit" or "new" ends the whole run
        more = fgets(line, EPD_LINE_SIZE, file) != nullptr;
    }

    // Step 3. Give the game back.
    CopyPosition(game.position, saved);
    FreePosition(saved);
}

// "epdtest FILE [SECONDS [CONFIRMATIONS]]".
void EpdTestCommand(const char *line)
{
    LineWords words = SplitWords(line, 4);
    FILE *file = words.count >= 2 ? fopen(words.word[1], "r") : nullptr;
    if (words.count < 2)
        Print("usage: epdtest <file.epd> <seconds>\n");
    else if (!file)
        Print("Unable to open file: %s\n", words.word[1]);
    else {
        double seconds = words.count > 2 ? TextToDouble(words.word[2]) : 1.0;
        int confirmations = words.count > 3 ? TextToInt(words.word[3]) : 3;
        RunEpdTest(file, seconds, confirmations);
        fclose(file);
    }
    FreeWords(&words);
}
