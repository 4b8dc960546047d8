// The UCI commands: identification, setting the position and starting a search.
#include "driver/uci.h"

#include <cstring>
#include <strings.h>

#include "board/fen.h"
#include "driver/answer.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/options.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"
#include "search/timecontrol.h"

namespace
{

// Splits a line, cut to the size of an input line, into words.
int LineWords(const char *line, char *storage, char **words)
{
    char copy[INPUT_LINE_SIZE];
    strncpy(copy, line, INPUT_LINE_SIZE - 1);
    copy[INPUT_LINE_SIZE - 1] = 0;
    return SplitWords(copy, storage, words, MAX_LINE_WORDS);
}

// Skips the blanks at text and returns the first character after them.
const char *SkipBlanks(const char *text)
{
    while (*text == ' ')
        text++;
    return text;
}

// Skips one word (the text up to the next blank or the end).
const char *SkipWord(const char *text)
{
    while (*text && *text != ' ')
        text++;
    return text;
}

} // namespace

// "uci": switch to UCI output and identify the engine and its options.
void UciCommand()
{
    console.uci = 1;
    game.xboardMode = 0;
    Print("id name ");
    Print("%s", ENGINE_NAME);
    Print("\n");
    Print("id author Quennel\n");
    AnnounceOptions();
    Print("uciok\n");
}

// "position startpos|fen FEN [moves ...]": set the game position.
void PositionCommand(const char *line)
{
    static char storage[INPUT_LINE_SIZE];
    static char *words[MAX_LINE_WORDS];
    int count = LineWords(line, storage, words);
    if (count < 2)
        return;

    if (strcmp(words[1], "startpos") == 0) {
        SetStartPosition(game.position);
        // The third word is the "moves" placeholder, whatever its text.
        const char *rest = SkipBlanks(line);
        for (int i = 0; i < 3; i++)
            rest = SkipBlanks(SkipWord(rest));
        PlayMoveWords(rest);
    } else if (strcmp(words[1], "fen") == 0) {
        // The FEN starts after the word "fen"; for the usual single blanks
        // that is the fourteenth character of the line.
        const char *fen = SkipBlanks(SkipWord(SkipBlanks(SkipWord(SkipBlanks(line)))));
        if (!ReadFen(game.position, fen))
            return; // refused: the moves would land on the old game
        const char *moves = strstr(line, "moves");
        if (moves)
            PlayMoveWords(SkipWord(moves));
    }
}

// Whether the last "go" line named a time for this search.
static int goHasClock;

// Reads the words of a "go" line from left to right and sets the limits.
void ReadGoWords(const char *line)
{
    static char storage[INPUT_LINE_SIZE];
    static char *words[MAX_LINE_WORDS];
    int count = LineWords(line, storage, words);
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
    searchLimits.infinite = 0;
    searchLimits.ponder = 0;
    goHasClock = 0;
    // "ponder" takes no value and may stand anywhere, after "infinite" too.
    for (int i = 1; i < count; i++) {
        if (strcmp(words[i], "ponder") == 0)
            searchLimits.ponder = 1;
    }
    int white = game.position->side == WHITE;
    for (int i = 1; i < count; i++) {
        const char *word = words[i];
        if (strcmp(word, "infinite") == 0) {
            SetFixedTime(NO_TIME_LIMIT);
            searchLimits.infinite = 1;
            goHasClock = 1;
            return;
        }
        if (i + 1 >= count)
            break; // a keyword without its value does nothing
        const char *value = words[i + 1];
        if (strcmp(word, "wtime") == 0 && white) {
            SetTimeFromClock(TextToInt(value));
            goHasClock = 1;
            i++;
        } else if (strcmp(word, "btime") == 0 && !white) {
            SetTimeFromClock(TextToInt(value));
            goHasClock = 1;
            i++;
        } else if (strcmp(word, "winc") == 0 && white) {
            SetTimeIncrement(TextToInt(value));
            i++;
        } else if (strcmp(word, "binc") == 0 && !white) {
            SetTimeIncrement(TextToInt(value));
            i++;
        } else if (strcmp(word, "movetime") == 0) {
            SetFixedTime(TextToInt(value));
            goHasClock = 1;
            i++;
        } else if (strcmp(word, "depth") == 0) {
            searchLimits.depth = TextToInt(value);
            i++;
        } else if (strcmp(word, "nodes") == 0) {
            searchLimits.nodes = TextToInt(value);
            i++;
        }
    }
}

// "go [words]": set the limits, leave force mode, search and answer.
void GoCommand(const char *line)
{
    ReadGoWords(line);
    game.forceMode = 0;
    if (((searchLimits.depth > 0 || searchLimits.nodes > 0) && !goHasClock) ||
        searchLimits.ponder) {
        // "go depth N" or "go nodes N" alone asks for that limit only: the
        // clock left by earlier commands would cut the search short, so it
        // is lifted for this search and kept for the next. A pondering
        // search has no time limit until "ponderhit" puts its clock back.
        LiftTimeLimits();
        ThinkAndPlay(game.position);
        RestoreTimeLimits();
        return;
    }
    ThinkAndPlay(game.position);
}
