// The command loop and the game-state commands.
#pragma once

const int GAME_HISTORY_LIMIT = 534;

extern int xboardMode;
extern int forceMode;

void CommandLoop();
// Drops the game history once it reaches GAME_HISTORY_LIMIT records.
void LimitGameHistory();
