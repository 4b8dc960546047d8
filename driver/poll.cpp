// Input handling during a search: the few commands that make sense while the
// engine thinks, analyses or solves.
//
// Commands served, by search mode (the first matching row wins; every other
// line is read, logged and dropped):
//
//   thinking (2)        analysis (1)         test suite (3)
//   "quit"      1       "board"     1        "board"  1
//   "isready"   7       "quit"      1        "quit"   1
//   "?"         1       "isready"   7        "exit"   2
//   "stop"      4       "exit"      2        "new"    3
//   "new"       3       "stop"      2
//   "result"    6       "new"       3
//   "setoption" 8       "setoption" 8
#include "driver/poll.h"

#include <cstdlib>
#include <cstring>

#include "driver/game.h"
#include "driver/printouts.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"

// "setoption name MultiPV value N" during a search; other options wait.
static void SetOptionDuringSearch(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[6];
    int count = SplitWords(line, storage, words, 6);
    if (count >= 5 && strcmp(words[2], "MultiPV") == 0)
        searchLimits.multiPV = TextToInt(words[4]);
}

// Serves a line read while thinking about a move.
static void ServeThinking(const char *line)
{
    if (IsCommand(line, "quit", 1))
        exit(0);
    if (IsCommand(line, "isready", 7))
        Print("readyok\n");
    else if (IsCommand(line, "?", 1) || IsCommand(line, "stop", 4))
        StopSearch(STOP_ANSWER);
    else if (IsCommand(line, "new", 3) || IsCommand(line, "result", 6))
        StopSearch(STOP_ABANDON);
    else if (IsCommand(line, "setoption", 8))
        SetOptionDuringSearch(line);
}

// Serves a line read during an analysis.
static void ServeAnalysis(const char *line)
{
    if (IsCommand(line, "board", 1))
        PrintBoard(game.position);
    else if (IsCommand(line, "quit", 1))
        exit(0);
    else if (IsCommand(line, "isready", 7))
        Print("readyok\n");
    else if (IsCommand(line, "exit", 2) || IsCommand(line, "stop", 2) || IsCommand(line, "new", 3))
        StopSearch(STOP_ABANDON);
    else if (IsCommand(line, "setoption", 8))
        SetOptionDuringSearch(line);
}

// Serves a line read while a test position is solved.
static void ServeTestSuite(const char *line)
{
    if (IsCommand(line, "board", 1))
        PrintBoard(game.position);
    else if (IsCommand(line, "quit", 1))
        exit(0);
    else if (IsCommand(line, "exit", 2) || IsCommand(line, "new", 3))
        StopSearch(STOP_ABANDON);
}

// Blocks on the input until the search is stopped; the end of input stops it too.
void WaitForStop()
{
    char line[INPUT_LINE_SIZE];
    while (searchStatus.stop == STOP_NONE) {
        if (!ReadInputLine(line))
            StopSearch(STOP_ANSWER);
        else
            ServeThinking(line);
    }
}

// The poll's hook: at most one line, only when one is waiting, consumed
// whatever it holds.
void ServeSearchInput()
{
    if (!InputAvailable())
        return;
    char line[INPUT_LINE_SIZE];
    if (!ReadInputLine(line)) {
        // End of input acts as the mode's own stop command.
        StopSearch(searchStatus.mode == MODE_THINK ? STOP_ANSWER : STOP_ABANDON);
        return;
    }
    if (searchStatus.mode == MODE_THINK)
        ServeThinking(line);
    else if (searchStatus.mode == MODE_ANALYSIS)
        ServeAnalysis(line);
    else if (searchStatus.mode == MODE_EPD)
        ServeTestSuite(line);
}
