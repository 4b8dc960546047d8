// The engine's answer: a search, its announcement and its move.
#pragma once
#include "board/position.h"

// The UCI Ponder option: the answer names the reply the engine expects
// ("bestmove X ponder Y"), for the front end to let it ponder on.
extern int answerWithPonder;

// Searches the position, announces the best move and, outside UCI, plays it, unless the
// search was abandoned.
void ThinkAndPlay(Position *position);
