// The game: its position, force mode, the history rule and the moves
// played from text.
#pragma once
#include "board/position.h"

const int GAME_HISTORY_LIMIT = 534;

// The game of the run.
struct Game {
    Position *position; // the one game position
    int forceMode;      // the engine answers no moves
};
extern Game game;

// A fresh game: the start position (allocated at the first call), no force
// mode.
void ResetGame();

// Answers a position that is refused, with the reason, in the protocol's form.
void RefusePosition(const char *reason);
// Sets the game position from FEN text, 1; a text that is no position the engine may play
// from leaves the game as it was (history too) and is answered with one line, 0.
int SetGameFen(const char *text);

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
