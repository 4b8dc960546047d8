// The line of search information printed after every iteration.
#pragma once
#include "board/position.h"

void PrintSearchInfo(const Position *position, int depth, int score, const char *marker);
