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
#include "driver/bench.h"
#include "driver/book.h"
#include "driver/epd.h"
#include "driver/fenfile.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/mirror.h"
#include "driver/options.h"
#include "driver/perft.h"
#include "driver/ping.h"
#include "driver/printouts.h"
#include "driver/tablebases.h"
#include "driver/uci.h"
#include "driver/xboard.h"
#include "eval/evaluate.h"
#include "io/console.h"
#include "io/words.h"
#include "movegen/generate.h"
#include "search/alphabeta.h"
#include "search/control.h"
#include "search/search.h"

static int quitRequested;

// The text after the line's command word and the blanks that follow it.
static const char *AfterCommandWord(const char *line)
{
    return SkipBlanks(SkipWord(SkipBlanks(line)));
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

// A new game of standard chess: the start position, force mode off, no depth limit.
static void DoNew(const char *)
{
    game.forceMode = 0;
    chess960 = false;
    searchLimits.xboardDepth = 0;
    SetStartPosition(game.position);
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

// Sets the position from the FEN that follows "setboard "; a bare "setboard" is refused. 1 when
// the position was set.
static int SetBoard(const char *line)
{
    const char *fen = SkipWord(SkipBlanks(line));
    if (*fen != '\0')
        fen++; // the blank after the word
    return SetGameFen(fen);
}
static void DoSetBoard(const char *line)
{
    SetBoard(line);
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

// The refusal of a move in the form xboard takes back.
static void RefuseMove(const char *move)
{
    Print("Illegal move: %s\n", move);
}

// Plays a move line on the game when it is legal, refusing the others aloud.
static MovePlayed PlayMoveLine(const char *line)
{
    MovePlayed played = PlayMoveWord(line);
    if (played == MOVE_NOT_GENERATED || played == MOVE_ILLEGAL)
        RefuseMove(line);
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
    return AfterCommandWord(line);
}

// "usermove MOVE": the move as if typed alone; what is no move at all is refused as a move.
static void DoUserMove(const char *line)
{
    const char *move = UserMoveText(line);
    if (!TryUserMove(move))
        RefuseMove(move);
}

int RefuseMoveLine(const char *line)
{
    const char *move = IsTableCommand(line, "usermove") ? UserMoveText(line) : line;
    if (move == line && !LooksLikeMove(line))
        return 0;
    RefuseMove(move);
    return 1;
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
    {"new", 3, DoNew, "", "a new game of standard chess at the start position; force mode off"},
    {"perft", 2, PerftCommand, "DEPTH",
     "count the legal move tree per root move (exit, stop or ? interrupts)"},
    {"ping", 4, AnswerPing, "N", "pong N"},
    {"position", 8, PositionCommand, "...", "UCI position"},
    {"post", 4, PostCommand, "", "thinking lines (xboard; the default)"},
    {"protover", 8, DoNothing, "", "nothing"},
    {"quit", 1, DoQuit, "", "end the program"},
    {"random", 6, DoNothing, "", "nothing"},
    {"remove", 3, DoRemove, "", "take back two moves"},
    {"rep", 3, DoRep, "", "the repetition count of the position"},
    {"result", 6, DoResult, "", "a new game at the start position; force mode off"},
    {"setboard", 8, DoSetBoard, "FEN", "set the position"},
    {"setoption", 8, SetOptionCommand, "name N value V",
     "set Hash, MultiPV, Move Overhead, Ponder, OwnBook, Book File, Best Book Move, UCI_Chess960, "
     "SyzygyPath or SyzygyProbeDepth"},
    {"st", 2, StCommand, "SECONDS", "fixed time per move"},
    {"stop", 4, DoNothing, "", "stop a search (during a search)"},
    {"test", 1, DoNothing, "", "nothing"},
    {"time", 2, TimeCommand, "CENTISECONDS", "the engine's remaining time"},
    {"uci", 3, DoUci, "", "UCI identification"},
    {"undo", 1, DoUndo, "", "take back one move"},
    {"xboard", 6, XboardCommand, "", "xboard mode and the feature line"},
    {"ucinewgame", 10, DoNothing, "", "nothing"},
    {"sd", 2, SdCommand, "DEPTH", "the depth limit of every search until new (0: none)"},
    {"usermove", 8, DoUserMove, "MOVE", "the move, as if typed alone"},
    {"nopost", 6, NoPostCommand, "", "no thinking lines (xboard)"},
    {"playother", 9, PlayOtherCommand, "", "force mode off: answer the next move"},
    {"otim", 4, DoNothing, "CENTISECONDS", "nothing (the opponent's time)"},
    {"rejected", 8, DoNothing, "FEATURE", "nothing"},
    {"hint", 4, DoNothing, "", "nothing (no move predicted)"},
    {"bk", 2, BookCommand, "", "the book moves of the position (xboard)"},
    {"draw", 4, DoNothing, "", "nothing (the offer is declined)"},
    {"ics", 3, DoNothing, "HOST", "nothing"},
    {"variant", 7, VariantCommand, "NAME", "normal, or fischerandom for Chess960 until new"},
    {"white", 5, DoNothing, "", "nothing"},
    {"black", 5, DoNothing, "", "nothing"},
    {"pause", 5, DoNothing, "", "nothing"},
    {"resume", 6, DoNothing, "", "nothing"},
    {"nps", 3, DoNothing, "RATE", "nothing"},
    {"rating", 6, DoNothing, "OWN OPPONENT", "nothing"},
    {"memory", 6, DoNothing, "MEGABYTES", "nothing (setoption name Hash sets the size)"},
    {"cores", 5, DoNothing, "N", "nothing (one thread)"},
    {"egtpath", 7, EgtPathCommand, "syzygy PATH",
     "the tablebases' folders, as SyzygyPath (nothing in a build without them)"},
    {"option", 6, XboardOptionCommand, "NAME=VALUE",
     "set OwnBook, Book File or Best Book Move (xboard)"},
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
    {"bench", 5, BenchCommand, "[DEPTH]",
     "the bench's signature and speed (default depth 8); bench list: its positions"},
    {"book", 4, BookCommand, "", "the book moves of the position: move, weight, share"},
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
    char text[128];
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

// Runs the row the line matches. A blank line asks for nothing, and a word no row takes but
// shaped like a move is a move that cannot be played here.
static void RunCommand(const char *line)
{
    const CommandRow *row = MatchingRow(line);
    if (row)
        row->run(line);
    else if (line[strspn(line, " \t")] == '\0')
        return;
    else if (LooksLikeMove(line))
        RefuseMove(line);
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
    const char *move = IsTableCommand(line, "usermove") ? UserMoveText(line) : SkipBlanks(line);
    MovePlayed played = PlayMoveLine(move);
    if (played == MOVE_PLAYED)
        return CHANGE_MADE;
    if (played != MOVE_UNREADABLE)
        return CHANGE_REFUSED;
    if (IsTableCommand(line, "usermove")) {
        RefuseMove(move);
        return CHANGE_REFUSED;
    }
    // A refused position changes nothing, so the analysis goes on.
    const CommandRow *row = MatchingRow(line);
    if (row && row->run == DoSetBoard)
        return SetBoard(line) ? CHANGE_MADE : CHANGE_REFUSED;
    static const char *const CHANGES[] = {"undo", "remove", "new"};
    for (const char *keyword : CHANGES)
        if (RunIfCommand(line, keyword))
            return CHANGE_MADE;
    if (!LooksLikeMove(line))
        return CHANGE_NONE;
    RefuseMove(line);
    return CHANGE_REFUSED;
}

// Reads and executes lines until "quit" or the end of input.
void CommandLoop()
{
    InputLine input = {};
    quitRequested = 0;
    while (!quitRequested) {
        if (console.protocol == PROTOCOL_CONSOLE)
            Print("%s(%d): ", game.position->side == WHITE ? "White" : "Black",
                  game.position->ply / 2 + 1);
        LineRead read = ReadInputLine(&input);
        if (read == LINE_END)
            break;
        if (read == LINE_REFUSED)
            continue;
        // A move after blanks is still a move; an unknown command is echoed as it came.
        if (!TryUserMove(SkipBlanks(input.text)))
            RunCommand(input.text);
    }
    FreeInputLine(&input);
}
