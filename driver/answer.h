// The engine's answer: a search, its announcement and its move.
#pragma once
#include "board/position.h"

// Searches the position, announces the best move and plays it, unless the
// search was abandoned.
void ThinkAndPlay(Position *position);
