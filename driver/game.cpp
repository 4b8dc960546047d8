// The game: its position, the protocol modes, the history rule and the moves
// played from text.
#include "driver/game.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "io/words.h"
#include "movegen/generate.h"

Game game;

// The modes are those of a run that has read no command yet.
void ResetGame()
{
    if (!game.position)
        game.position = NewPosition();
    SetStartPosition(game.position);
    game.xboardMode = 0;
    game.forceMode = 0;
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
// still read for it.
int PlayMoveWords(const char *text)
{
    static char storage[INPUT_LINE_SIZE];
    static char *words[MAX_LINE_WORDS];
    int count = SplitWords(text, storage, words, MAX_LINE_WORDS);
    int played = 0;
    for (int i = 0; i < count; i++) {
        MovePlayed result = PlayMoveWord(words[i]);
        if (result == MOVE_UNREADABLE || result == MOVE_NOT_GENERATED)
            break;
        if (result == MOVE_PLAYED)
            played++;
    }
    return played;
}
