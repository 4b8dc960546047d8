// The game: the history rule and the engine's answers.
#pragma once
#include "board/position.h"

const int GAME_HISTORY_LIMIT = 534;

// The front end speaks xboard; the engine answers no moves.
extern int xboardMode;
extern int forceMode;

// Drops the history of the position once it reaches GAME_HISTORY_LIMIT records.
void LimitHistory(Position *position);
// Drops the game history once it reaches GAME_HISTORY_LIMIT records.
void LimitGameHistory();
// Searches the position, announces the best move and plays it, unless the
// search was abandoned.
void ThinkAndPlay(Position *position);
