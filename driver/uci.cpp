// The UCI commands: identification, setting the position and starting a search.
#include "driver/uci.h"

#include <cstdlib>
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

// "uci": switch to UCI output and identify the engine and its options.
void UciCommand()
{
    console.protocol = PROTOCOL_UCI;
    Print("id name ");
    Print("%s", ENGINE_NAME);
    Print("\n");
    Print("id author Quennel\n");
    AnnounceOptions();
    Print("uciok\n");
}

// "position startpos|fen FEN [moves ...]": set the game position; a FEN that is no position
// leaves the game as it was.
void PositionCommand(const char *line)
{
    LineWords words = SplitWords(line, 2);
    int startpos = words.count == 2 && strcmp(words.word[1], "startpos") == 0;
    int fenGiven = words.count == 2 && strcmp(words.word[1], "fen") == 0;
    FreeWords(&words);

    if (startpos) {
        SetStartPosition(game.position);
        // The third word is the "moves" placeholder, whatever its text.
        const char *rest = SkipBlanks(line);
        for (int i = 0; i < 3; i++)
            rest = SkipBlanks(SkipWord(rest));
        PlayMoveWords(rest);
    } else if (fenGiven) {
        // The FEN starts after the word "fen"; for the usual single blanks
        // that is the fourteenth character of the line.
        // The FEN ends where the moves begin, or its fields would run on into them.
        const char *fen = SkipBlanks(SkipWord(SkipBlanks(SkipWord(SkipBlanks(line)))));
        const char *moves = strstr(fen, "moves");
        const size_t length = moves ? (size_t)(moves - fen) : strlen(fen);
        char *text = (char *)malloc(length + 1);
        if (text) {
            memcpy(text, fen, length);
            text[length] = '\0';
        }
        const int set = text && SetGameFen(text);
        free(text);
        if (!set)
            return; // refused: the moves would land on the old game
        if (moves)
            PlayMoveWords(SkipWord(moves));
    }
}

// Whether the last "go" line named a time for this search.
static int goHasClock;

// Reads the words of a "go" line from left to right and sets the limits.
void ReadGoWords(const char *line)
{
    LineWords words = SplitWords(line, EVERY_WORD);
    int count = words.count;
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
    searchLimits.infinite = 0;
    searchLimits.ponder = 0;
    goHasClock = 0;
    // "ponder" takes no value and may stand anywhere, after "infinite" too.
    for (int i = 1; i < count; i++) {
        if (strcmp(words.word[i], "ponder") == 0)
            searchLimits.ponder = 1;
    }
    int white = game.position->side == WHITE;
    for (int i = 1; i < count; i++) {
        const char *word = words.word[i];
        if (strcmp(word, "infinite") == 0) {
            SetFixedTime(NO_TIME_LIMIT);
            searchLimits.infinite = 1;
            goHasClock = 1;
            break;
        }
        if (i + 1 >= count)
            break; // a keyword without its value does nothing
        const char *value = words.word[i + 1];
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
    FreeWords(&words);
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
