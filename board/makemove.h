// Making and taking back moves and null moves.
#pragma once
#include "board/position.h"

extern const uint8_t CASTLE_MASK[64];

int MakeMove(Position *position, Move move);
void UnmakeMove(Position *position);
void MakeNullMove(Position *position);
void UnmakeNullMove(Position *position);
