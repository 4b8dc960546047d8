// The game: its position, the protocol modes, the history rule and the moves
// played from text.
#pragma once
#include "board/position.h"

const int GAME_HISTORY_LIMIT = 534;

// The game of the run.
struct Game {
    Position *position; // the one game position
    int xboardMode;     // the front end speaks xboard
    int forceMode;      // the engine answers no moves
};
extern Game game;

// A fresh game: the start position (allocated at the first call), no xboard
// mode, no force mode.
void ResetGame();

// Drops the history of the position once it reaches GAME_HISTORY_LIMIT records.
void LimitHistory(Position *position);

// What became of a move word played on the game.
enum MovePlayed {
    MOVE_UNREADABLE,    // the word is no move at all
    MOVE_NOT_GENERATED, // a move, but none of the position's
    MOVE_ILLEGAL,       // it leaves the mover's king attacked
    MOVE_PLAYED,
};
// Plays the move the word names on the game position when it is legal.
MovePlayed PlayMoveWord(const char *word);
// Plays the blank-separated coordinate moves of text on the game position,
// stopping at the first word that is not a generated move; returns the number
// played.
int PlayMoveWords(const char *text);
