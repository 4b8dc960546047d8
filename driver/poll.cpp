// Input handling during a search: the few commands that make sense while the
// engine thinks, analyses or solves, served through the search's hook.
//
// Commands served, by search mode (the first matching row wins; every other
// line is read, logged and dropped). The words are the command table's, with
// its minimum lengths, except "exit" and the analysis's "stop":
//
//   thinking          analysis            test suite
//   "quit"            "board"             "board"
//   "isready"         "quit"              "quit"
//   "?"               "isready"           "exit"   2
//   "stop"            "exit"   2          "new"
//   "new"             "stop"   2
//   "result"          "setoption"
//   "setoption"       "option"
//   "option"          "ping"
//   "ponderhit"       a move, "usermove"
//   "ping", queued    "undo", "remove"
//   a move, refused   "setboard", "new"
//
// The bench's searches read no line: what is typed meanwhile waits for the prompt.
#include <cstdlib>

#include "driver/bench.h"
#include "driver/commands.h"
#include "driver/game.h"
#include "driver/options.h"
#include "driver/ping.h"
#include "driver/printouts.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"
#include "search/timecontrol.h"

// Serves a line read while thinking about a move.
static void ServeThinking(const char *line)
{
    if (IsTableCommand(line, "quit"))
        exit(0);
    if (IsTableCommand(line, "isready"))
        Print("readyok\n");
    else if (IsTableCommand(line, "?") || IsTableCommand(line, "stop"))
        StopSearch(STOP_ANSWER);
    else if (IsTableCommand(line, "new") || IsTableCommand(line, "result"))
        StopSearch(STOP_ABANDON);
    else if (IsTableCommand(line, "setoption"))
        SetOptionDuringSearch(line);
    else if (IsTableCommand(line, "option"))
        XboardOptionCommand(line);
    else if (IsTableCommand(line, "ponderhit") && searchLimits.ponder) {
        // The predicted move was played: from now on the clock of the "go" runs.
        searchLimits.ponder = 0;
        ResumeTimeLimits(ElapsedMilliseconds());
    } else if (IsTableCommand(line, "ping"))
        QueuePing(line);
    else
        RefuseMoveLine(line);
}

// Serves a line read during an analysis. The game follows the moves and
// take-backs at once (the search works on a copy); the analysis then starts
// again on the new position.
static void ServeAnalysis(const char *line)
{
    if (IsTableCommand(line, "board"))
        PrintBoard(game.position);
    else if (IsTableCommand(line, "quit"))
        exit(0);
    else if (IsTableCommand(line, "isready"))
        Print("readyok\n");
    else if (IsCommand(line, "exit", 2) || IsCommand(line, "stop", 2))
        StopSearch(STOP_ABANDON);
    else if (IsTableCommand(line, "setoption"))
        SetOptionDuringSearch(line);
    else if (IsTableCommand(line, "option"))
        XboardOptionCommand(line);
    else if (!RunIfCommand(line, "ping") && ChangeGame(line) == CHANGE_MADE)
        StopSearch(STOP_RESTART);
}

// Serves a line read while a test position is solved.
static void ServeTestSuite(const char *line)
{
    if (IsTableCommand(line, "board"))
        PrintBoard(game.position);
    else if (IsTableCommand(line, "quit"))
        exit(0);
    else if (IsCommand(line, "exit", 2) || IsTableCommand(line, "new"))
        StopSearch(STOP_ABANDON);
}

// The poll's hook: one line when one is waiting, or a wait for one; the line
// is consumed whatever it holds.
void ServeSearchInput(int wait)
{
    if (benchRunning)
        return;
    if (!wait && !InputAvailable())
        return;
    static InputLine input; // kept for the run: a search polls often
    LineRead read = ReadInputLine(&input);
    if (read == LINE_END) {
        // End of input acts as the mode's own stop command.
        StopSearch(searchStatus.mode == MODE_THINK ? STOP_ANSWER : STOP_ABANDON);
        return;
    }
    if (read == LINE_REFUSED)
        return;
    const char *line = input.text;
    if (searchStatus.mode == MODE_THINK)
        ServeThinking(line);
    else if (searchStatus.mode == MODE_ANALYSIS)
        ServeAnalysis(line);
    else if (searchStatus.mode == MODE_EPD)
        ServeTestSuite(line);
}
