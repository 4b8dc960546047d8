// Whether a move word is one the full generator writes, without writing the list.
#pragma once
#include "board/position.h"

// 1 when GenerateMoveList would write the move for the position (any word,
// a hash entry's included): the generator's rules read for one move.
int IsPseudoLegal(const Position *position, Move move);
