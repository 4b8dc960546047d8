// Who attacks a square.
#pragma once
#include "board/position.h"

int IsAttacked(const Position *position, int square, int colour);
int InCheck(const Position *position);
Bitboard Attackers(const Position *position, int square, int colour);
