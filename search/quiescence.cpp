// Placeholder until this module is written.
#include "search/search.h"
int64_t nodes;
int64_t qnodes;
Move pvTable[PV_SIZE][PV_SIZE];
int32_t pvLength[PV_SIZE];
int Quiescence(Position *, int alpha, int, int) { return alpha; }
