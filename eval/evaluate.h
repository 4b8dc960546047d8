// Static evaluation for the side to move.
#pragma once
#include "board/position.h"

int Evaluate(const Position *position, int alpha, int beta);
