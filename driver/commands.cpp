// The command loop: every line is a move or a command word, possibly abbreviated.
// The command table below is the grammar: its rows are tried in order, the first
// match wins, so the order and the minimum lengths decide every abbreviation ("a" is attacks,
// "an" analyze, "ep" nothing, "t" test). "help" prints it.
#include "driver/commands.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "driver/analyze.h"
#include "driver/answer.h"
#include "driver/clock.h"
#include "driver/epd.h"
#include "driver/fenfile.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/mirror.h"
#include "driver/options.h"
#include "driver/perft.h"
#include "driver/printouts.h"
#include "driver/uci.h"
#include "eval/evaluate.h"
#include "io/console.h"
#include "io/words.h"
#include "movegen/generate.h"
#include "search/alphabeta.h"
#include "search/control.h"
#include "search/search.h"

static int quitRequested;

// The second blank-separated word of the line, copied into word; 0 when there is none.
static int SecondWord(const char *line, char *word)
{
    char storage[INPUT_LINE_SIZE];
    char *words[2];
    if (SplitWords(line, storage, words, 2) < 2)
        return 0;
    size_t i = 0;
    for (; words[1][i] != '\0'; i++)
        word[i] = words[1][i];
    word[i] = '\0';
    return 1;
}

// A row that accepts the word and does nothing.
static void DoNothing(const char *) {}

// Analyses the game position until the poll stops it.
static void DoAnalyze(const char *)
{
    Analyze();
}

// Prints how many pieces of each colour attack every square.
static void DoAttacks(const char *)
{
    PrintAttacks(game.position);
}

// Prints the board and the moves of the game.
static void DoBoard(const char *)
{
    PrintBoard(game.position);
}

// Prints the static evaluation of the game position for the side to move.
static void DoEval(const char *)
{
    Print("eval = %d\n", Evaluate(game.position, -INF_SCORE, INF_SCORE));
}

// Prints the FEN of the game position.
static void DoFen(const char *)
{
    char fen[FEN_BUFFER_SIZE];
    Print("%s", WriteFen(game.position, fen));
    Print("\n");
}

// The engine stops answering moves; typed moves are still checked and played.
static void DoForce(const char *)
{
    game.forceMode = 1;
}

// The engine answers the next move again ("playother": it plays the side not on move).
static void DoForceOff(const char *)
{
    game.forceMode = 0;
}

// Thinking lines on ("post") or off ("nopost"); UCI lines are always printed.
static void DoPost(const char *)
{
    console.hideThinking = 0;
}
static void DoNoPost(const char *)
{
    console.hideThinking = 1;
}

// Tells a front end that every earlier command has been done.
static void DoIsReady(const char *)
{
    Print("readyok\n");
}

// Prints the legal moves in the generator's order, then their number.
static void DoList(const char *)
{
    char text[MOVE_TEXT_SIZE];
    GenerateMoves(game.position, 0);
    int legal = 0;
    for (int i = 0; i < moveLists[0].count; i++) {
        Move move = moveLists[0].entries[i].move;
        if (!MakeMove(game.position, move))
            continue;
        legal++;
        UnmakeMove(game.position);
        Print("%s ", MoveToText(move, text));
    }
    Print(" -- total %d moves\n", legal);
}

// Replaces the game position by its colour-mirrored twin.
static void DoMirror(const char *)
{
    MirrorPosition(game.position);
}

// A new game: the start position, force mode off, no depth limit.
static void DoNew(const char *)
{
    game.forceMode = 0;
    searchLimits.xboardDepth = 0;
    SetStartPosition(game.position);
}

// Answers "ping N" with "pong N": the line with its second letter turned into o.
static void DoPing(const char *line)
{
    char answer[INPUT_LINE_SIZE];
    size_t i = 0;
    for (; line[i] != '\0' && i < sizeof answer - 1; i++)
        answer[i] = line[i];
    answer[i] = '\0';
    answer[1] = 'o'; // the word is exactly "ping", so the line has at least four characters
    Print("%s\n", answer);
}

// Ends the loop after this turn.
static void DoQuit(const char *)
{
    quitRequested = 1;
}

// Takes back the last two moves of the history.
static void DoRemove(const char *)
{
    UnmakeMove(game.position);
    UnmakeMove(game.position);
}

// Prints how often the game position has occurred since the last capture or pawn move.
static void DoRep(const char *)
{
    Print("total = %d\n", CountRepetitions(game.position));
}

// "result" ends the game; the rest of the line is not read.
static void DoResult(const char *)
{
    game.forceMode = 0;
    SetStartPosition(game.position);
}

// Reads the FEN that follows "setboard "; a bare "setboard" hands the reader empty text.
static void DoSetBoard(const char *line)
{
    const char *fen = line + 8; // the word is exactly "setboard"
    if (*fen != '\0')
        fen++; // the blank after the word
    ReadFen(game.position, fen);
}

// Switches to UCI and identifies the engine.
static void DoUci(const char *)
{
    UciCommand();
}

// Takes back the last move of the history.
static void DoUndo(const char *)
{
    UnmakeMove(game.position);
}

// Enters xboard mode and announces the features the engine supports.
static void DoXboard(const char *)
{
    game.xboardMode = 1;
    console.uci = 0;
    Print("\nfeature myname=");
    Print("\"");
    Print("%s", ENGINE_NAME);
    Print("\"");
    Print(" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1 done=1\n\n");
}

// The depth limit of later searches; 0 or less lifts it. A bare "sd" changes nothing.
static void DoSd(const char *line)
{
    char word[INPUT_LINE_SIZE];
    if (!SecondWord(line, word))
        return;
    int depth = TextToInt(word);
    searchLimits.xboardDepth = depth > 0 ? depth : 0;
}

// Plays a move line on the game when it is legal, refusing the others aloud.
static MovePlayed PlayMoveLine(const char *line)
{
    MovePlayed played = PlayMoveWord(line);
    if (played == MOVE_NOT_GENERATED || played == MOVE_ILLEGAL)
        Print("Incorrect move\n");
    return played;
}

// Plays a typed move when it is one of the legal moves; 1 when the line was a move at all.
static int TryUserMove(const char *line)
{
    MovePlayed played = PlayMoveLine(line);
    if (played == MOVE_UNREADABLE)
        return 0;
    if (played == MOVE_PLAYED && !game.forceMode)
        ThinkAndPlay(game.position);
    return 1;
}

// The move of a "usermove" line: the text after the word and its blanks.
static const char *UserMoveText(const char *line)
{
    const char *move = line + 8; // the word is exactly "usermove"
    while (*move == ' ')
        move++;
    return move;
}

// "usermove MOVE": the move as if typed alone; what is no move at all is refused as a move.
static void DoUserMove(const char *line)
{
    if (!TryUserMove(UserMoveText(line)))
        Print("Incorrect move\n");
}

struct CommandRow {
    const char *keyword;
    int minimum;
    void (*run)(const char *line);
    const char *arguments; // what follows the keyword, for the help
    const char *effect;    // one line for the help
};

static void DoHelp(const char *);

// The order of the rows is part of the grammar. Rows whose command reads its own arguments call
// the handler of its module directly. The rows from "ucinewgame" on came after the rest and take
// full words, so that no earlier abbreviation changes; "help" stays the last row.
static const CommandRow COMMANDS[] = {
    {"?", 1, DoNothing, "", "stop a search and move now (during a search)"},
    {"accepted", 8, DoNothing, "", "nothing"},
    {"analyze", 2, DoAnalyze, "", "analyse the position until exit or stop"},
    {"attacks", 1, DoAttacks, "", "how many pieces of each colour attack every square"},
    {"board", 1, DoBoard, "", "the board and the moves of the game"},
    {"computer", 4, DoNothing, "", "nothing"},
    {"easy", 4, DoNothing, "", "nothing"},
    {"epdtest", 3, EpdTestCommand, "FILE SECONDS [N]",
     "run a test suite, N confirming iterations ending a position early"},
    {"eval", 1, DoEval, "", "the static evaluation for the side to move"},
    {"fen", 3, DoFen, "", "the FEN of the position"},
    {"force", 5, DoForce, "", "stop answering moves"},
    {"go", 2, GoCommand, "", "think and move for the side to move (UCI words accepted)"},
    {"hard", 4, DoNothing, "", "nothing"},
    {"isready", 7, DoIsReady, "", "readyok"},
    {"list", 1, DoList, "", "the legal moves and their number"},
    {"level", 5, LevelCommand, "MPS BASE INC", "the increment in seconds (the rest is not read)"},
    {"load", 2, LoadPosition, "FILE [LINE]", "the position of a line of a file of FEN lines"},
    {"mirror", 2, DoMirror, "", "swap the colours of the position"},
    {"mt", 2, MirrorTest, "FILE",
     "check that every position of a file evaluates like its colour-mirrored twin"},
    {"name", 4, DoNothing, "", "nothing"},
    {"new", 3, DoNew, "", "a new game at the start position; force mode off"},
    {"perft", 2, PerftCommand, "DEPTH",
     "count the legal move tree per root move (exit interrupts)"},
    {"ping", 4, DoPing, "N", "pong N"},
    {"position", 8, PositionCommand, "...", "UCI position"},
    {"post", 4, DoPost, "", "thinking lines (xboard; the default)"},
    {"protover", 8, DoNothing, "", "nothing"},
    {"quit", 1, DoQuit, "", "end the program"},
    {"random", 6, DoNothing, "", "nothing"},
    {"remove", 3, DoRemove, "", "take back two moves"},
    {"rep", 3, DoRep, "", "the repetition count of the position"},
    {"result", 6, DoResult, "", "a new game at the start position; force mode off"},
    {"setboard", 8, DoSetBoard, "FEN", "set the position"},
    {"setoption", 8, SetOptionCommand, "name N value V",
     "set Hash, MultiPV, Move Overhead or Ponder"},
    {"st", 2, StCommand, "SECONDS", "fixed time per move"},
    {"stop", 4, DoNothing, "", "stop a search (during a search)"},
    {"test", 1, DoNothing, "", "nothing"},
    {"time", 2, TimeCommand, "CENTISECONDS", "the engine's remaining time"},
    {"uci", 3, DoUci, "", "UCI identification"},
    {"undo", 1, DoUndo, "", "take back one move"},
    {"xboard", 6, DoXboard, "", "xboard mode and the feature line"},
    {"ucinewgame", 10, DoNothing, "", "nothing"},
    {"sd", 2, DoSd, "DEPTH", "the depth limit of every search until new (0: none)"},
    {"usermove", 8, DoUserMove, "MOVE", "the move, as if typed alone"},
    {"nopost", 6, DoNoPost, "", "no thinking lines (xboard)"},
    {"playother", 9, DoForceOff, "", "force mode off: answer the next move"},
    {"otim", 4, DoNothing, "CENTISECONDS", "nothing (the opponent's time)"},
    {"rejected", 8, DoNothing, "FEATURE", "nothing"},
    {"hint", 4, DoNothing, "", "nothing (no move predicted)"},
    {"bk", 2, DoNothing, "", "nothing (no book)"},
    {"draw", 4, DoNothing, "", "nothing (the offer is declined)"},
    {"ics", 3, DoNothing, "HOST", "nothing"},
    {"variant", 7, DoNothing, "NAME", "nothing (standard chess only)"},
    {"white", 5, DoNothing, "", "nothing"},
    {"black", 5, DoNothing, "", "nothing"},
    {"pause", 5, DoNothing, "", "nothing"},
    {"resume", 6, DoNothing, "", "nothing"},
    {"nps", 3, DoNothing, "RATE", "nothing"},
    {"rating", 6, DoNothing, "OWN OPPONENT", "nothing"},
    {"memory", 6, DoNothing, "MEGABYTES", "nothing (setoption name Hash sets the size)"},
    {"cores", 5, DoNothing, "N", "nothing (one thread)"},
    {"egtpath", 7, DoNothing, "TYPE PATH", "nothing (no tablebases)"},
    {"option", 6, DoNothing, "NAME=VALUE", "nothing (no xboard options)"},
    {"exclude", 7, DoNothing, "MOVE", "nothing"},
    {"include", 7, DoNothing, "MOVE", "nothing"},
    {"setscore", 8, DoNothing, "SCORE DEPTH", "nothing"},
    {"lift", 4, DoNothing, "SQUARE", "nothing"},
    {"put", 3, DoNothing, "SQUARE", "nothing"},
    {"hover", 5, DoNothing, "SQUARE", "nothing"},
    {"partner", 7, DoNothing, "PLAYER", "nothing"},
    {"ptell", 5, DoNothing, "TEXT", "nothing"},
    {"holding", 7, DoNothing, "WHITE BLACK", "nothing"},
    {".", 1, DoNothing, "", "nothing (no status line)"},
    {"help", 4, DoHelp, "", "this table"},
};

// A keyword the table lacks matches only in full.
int IsTableCommand(const char *line, const char *keyword)
{
    for (const CommandRow &row : COMMANDS)
        if (strcmp(row.keyword, keyword) == 0)
            return IsCommand(line, row.keyword, row.minimum);
    return IsCommand(line, keyword, (int)strlen(keyword));
}

// The keyword and its arguments, as the help shows them; returns the length.
static int CommandText(const CommandRow &row, char *text, size_t size)
{
    return snprintf(text, size, "%s%s%s", row.keyword, *row.arguments ? " " : "", row.arguments);
}

// Prints the table: each command with its arguments, its shortest abbreviation and its effect,
// in the order the rows are tried.
static void DoHelp(const char *)
{
    char text[INPUT_LINE_SIZE];
    int width = 0;
    for (const CommandRow &row : COMMANDS) {
        int length = CommandText(row, text, sizeof text);
        width = length > width ? length : width;
    }
    Print("%-*s  %-10s  %s\n", width, "command", "shortest", "effect");
    for (const CommandRow &row : COMMANDS) {
        CommandText(row, text, sizeof text);
        Print("%-*s  %-10.*s  %s\n", width, text, row.minimum, row.keyword, row.effect);
    }
}

// The first row whose keyword the line's first word abbreviates, or none.
static const CommandRow *MatchingRow(const char *line)
{
    for (const CommandRow &row : COMMANDS)
        if (IsCommand(line, row.keyword, row.minimum))
            return &row;
    return nullptr;
}

// Runs the row the line matches.
static void RunCommand(const char *line)
{
    const CommandRow *row = MatchingRow(line);
    if (row)
        row->run(line);
    else
        Print("Unknown command: %s\n", line);
}

// The loop's own choice of row decides, so an abbreviation means what it means at the prompt.
int RunIfCommand(const char *line, const char *keyword)
{
    const CommandRow *row = MatchingRow(line);
    if (!row || strcmp(row->keyword, keyword) != 0)
        return 0;
    row->run(line);
    return 1;
}

// The engine answers no move here: the change comes during an analysis, where it only
// analyses. "usermove" with no move after it is a refused move, not another command.
GameChange ChangeGame(const char *line)
{
    const char *move = IsTableCommand(line, "usermove") ? UserMoveText(line) : line;
    MovePlayed played = PlayMoveLine(move);
    if (played == MOVE_PLAYED)
        return CHANGE_MADE;
    if (played != MOVE_UNREADABLE)
        return CHANGE_REFUSED;
    if (move != line) {
        Print("Incorrect move\n");
        return CHANGE_REFUSED;
    }
    static const char *const CHANGES[] = {"undo", "remove", "setboard", "new"};
    for (const char *keyword : CHANGES)
        if (RunIfCommand(line, keyword))
            return CHANGE_MADE;
    return CHANGE_NONE;
}

// Reads and executes lines until "quit" or the end of input.
void CommandLoop()
{
    char line[INPUT_LINE_SIZE];
    quitRequested = 0;
    while (!quitRequested) {
        if (!game.xboardMode && !console.uci)
            Print("%s(%d): ", game.position->side == WHITE ? "White" : "Black",
                  game.position->ply / 2 + 1);
        if (!ReadInputLine(line))
            return;
        if (!TryUserMove(line))
            RunCommand(line);
    }
}
