// Coordinate move notation.
#pragma once
#include "board/position.h"

const int MOVE_TEXT_SIZE = 8;

// Promotion letters by piece code, lower case as the protocols write them.
extern const char PROMOTION_LETTER[16];

Move ParseMove(const Position *position, const char *text);
char *MoveToText(Move move, char *buffer);
