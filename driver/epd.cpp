// The EPD test-suite runner: search each position of a file for a fixed time
// and compare the best move with the solution text of its line.
#include "driver/epd.h"

#include <climits>
#include <cstring>

#include "board/fen.h"
#include "board/notation.h"
#include "driver/game.h"
#include "io/console.h"
#include "io/words.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/search.h"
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
    double t = timeControl.hard / 1000.0;

    // Step 4. Deepen; the streak counts matching depths, each deeper than the
    // last one counted, so a re-searched depth does not lengthen it.
    iterationDepth = 1;
    int alpha = -INF_SCORE;
    int beta = INF_SCORE;
    int deepest = 0;
    int streak = 0;
    while (1) {
        int depth = iterationDepth;
        int score = SearchRoot(copy, alpha, beta, depth * ONE_PLY);
        if (searchStatus.stop != 0)
            break; // an interrupted iteration is not judged
        if (score > alpha) {
            searchLines.bestLength = searchLines.pvLength[0];
            memcpy(searchLines.best, searchLines.pv[0], sizeof(Move) * PV_SIZE);
        }
        int match = searchLines.bestLength > 0 && EpdMoveMatches(copy, line, searchLines.best[0]);

        const char *marker = "";
        if (score > alpha && score < beta) {
            alpha = score - 50;
            beta = score + 50;
        } else {
            marker = score >= beta ? "!" : "?";
            // The same depth again with the full window, unless that was the window: only an
            // impossible board's evaluation reaches its bounds, and the repeat would never end.
            if (alpha > -INF_SCORE || beta < INF_SCORE)
                iterationDepth--;
            alpha = -INF_SCORE;
            beta = INF_SCORE;
        }

        if (!match) {
            streak = 0;
            Print("  no ");
            t = timeControl.hard / 1000.0;
        } else {
            if (iterationDepth > deepest) {
                deepest = iterationDepth;
                streak++;
            }
            Highlight(1);
            Print(" yes ");
            Highlight(0);
            if (streak == 1)
                t = (PlatformMilliseconds() - searchStatus.startTime) / 1000.0;
        }

        int inside = alpha < score && score < beta;
        if (inside && streak >= confirmations)
            Highlight(1);
        PrintSearchInfo(copy, depth, score, marker);
        Highlight(0);
        if (inside && streak >= confirmations)
            break;
        iterationDepth++;
        if (iterationDepth >= MAX_PLY)
            break;
    }

    // Step 5. The count.
    FreePosition(copy);
    (*total)++;
    if (streak > 0)
        (*solved)++;
    *time = t;
}

// Runs every position of an opened test file and prints the running score.
void RunEpdTest(FILE *file, double seconds, int confirmations)
{
    // Step 1. Keep the game, and give every position the same time.
    Position *saved = NewPosition();
    CopyPosition(saved, game.position);
    timeControl.soft = SecondsToMilliseconds(seconds);
    timeControl.hard = timeControl.soft;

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
    static char storage[INPUT_LINE_SIZE];
    static char *words[8];
    char copy[INPUT_LINE_SIZE];
    strncpy(copy, line, INPUT_LINE_SIZE - 1);
    copy[INPUT_LINE_SIZE - 1] = 0;
    int count = SplitWords(copy, storage, words, 8);
    if (count < 2) {
        Print("usage: epdtest <file.epd> <seconds>\n");
        return;
    }
    FILE *file = fopen(words[1], "r");
    if (!file) {
        Print("Unable to open file: %s\n", words[1]);
        return;
    }
    double seconds = count > 2 ? TextToDouble(words[2]) : 1.0;
    int confirmations = count > 3 ? TextToInt(words[3]) : 3;
    RunEpdTest(file, seconds, confirmations);
    fclose(file);
}
