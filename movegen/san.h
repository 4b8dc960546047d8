// Standard algebraic move notation.
#pragma once
#include "board/position.h"

const int SAN_TEXT_SIZE = 16;

char *MoveToSan(const Position *position, Move move, char *buffer);
