// Coordinate and standard algebraic move notation.
#pragma once
#include "board/position.h"

const int MOVE_TEXT_SIZE = 8;
const int SAN_TEXT_SIZE = 16;

Move ParseMove(const Position *position, const char *text);
char *MoveToText(Move move, char *buffer);
char *MoveToSan(const Position *position, Move move, char *buffer);
