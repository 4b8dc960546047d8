// The game: its position, the protocol modes, the history rule and the moves
// played from text.
#include "driver/game.h"

#include <cstring>

#include "board/fen.h"
#include "board/fencheck.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "io/console.h"
#include "io/words.h"
#include "movegen/generate.h"

Game game;

// The modes are those of a run that has read no command yet.
void ResetGame()
{
    if (!game.position)
        game.position = NewPosition();
    SetStartPosition(game.position);
    game.forceMode = 0;
}

// xboard's own words, a UCI information line, or the reason at the console.
void RefusePosition(const char *reason)
{
    if (console.protocol == PROTOCOL_XBOARD)
        Print("tellusererror Illegal position\n");
    else if (console.protocol == PROTOCOL_UCI)
        Print("info string illegal position: %s\n", reason);
    else
        Print("Illegal position: %s\n", reason);
}

int SetGameFen(const char *text)
{
    const char *reason;
    if (ReadCheckedFen(game.position, text, &reason))
        return 1;
    RefusePosition(reason);
    return 0;
}

// A long game forgets its history rather than filling the undo stack.
void LimitHistory(Position *position)
{
    if (position->undoCount >= GAME_HISTORY_LIMIT)
        position->undoCount = 0;
}

// The word must name a generated move, whole word for whole word; making it
// refuses what leaves the king attacked. A played move drops a long history.
MovePlayed PlayMoveWord(const char *word)
{
    Move move = ParseMove(game.position, word);
    if (move == 0)
        return MOVE_UNREADABLE;
    if (!IsGeneratedMove(game.position, move))
        return MOVE_NOT_GENERATED;
    if (!MakeMove(game.position, move))
        return MOVE_ILLEGAL;
    LimitHistory(game.position);
    return MOVE_PLAYED;
}

// A word that names no generated move ends the list, as the moves after it
// would be read for the wrong side to move; a generated move that leaves the
// king attacked is skipped, the side to move unchanged, so the next word is
// still read for it. The words are walked one by one: a list of thousands
// of moves is read whole.
int PlayMoveWords(const char *text)
{
    int played = 0;
    for (const char *word = SkipBlanks(text); *word != '\0'; word = SkipBlanks(SkipWord(word))) {
        char move[8];
        size_t length = (size_t)(SkipWord(word) - word);
        if (length >= sizeof move)
            break; // longer than any move
        memcpy(move, word, length);
        move[length] = '\0';
        MovePlayed result = PlayMoveWord(move);
        if (result == MOVE_UNREADABLE || result == MOVE_NOT_GENERATED)
            break;
        if (result == MOVE_PLAYED)
            played++;
    }
    return played;
}
