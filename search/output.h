// The lines of search information: after every iteration, and the totals of a search cut short.
#pragma once
#include "board/position.h"

void PrintSearchInfo(const Position *position, int depth, int score, const char *marker);
// UCI only: "info time T nodes N nps R" of the search so far (no speed under a millisecond).
void PrintSearchTotals();
