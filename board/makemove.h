// Making and taking back moves and null moves.
#pragma once
#include "board/position.h"

// 1 when legal and made; 0 when illegal or the undo stack is full, position unchanged.
int MakeMove(Position *position, Move move);
void UnmakeMove(Position *position);
// 1 when made, 0 (nothing done) when the undo stack is full.
int MakeNullMove(Position *position);
void UnmakeNullMove(Position *position);
