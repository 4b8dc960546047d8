// Placeholder until this module is written.
#include "search/search.h"
int AlphaBeta(Position *, int alpha, int, int, int, int) { return alpha; }
int CountRepetitions(const Position *) { return 1; }
