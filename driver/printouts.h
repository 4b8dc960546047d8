// Board and attack printouts.
#pragma once
#include "board/position.h"

void PrintBoard(const Position *position);
void PrintAttacks(const Position *position);
