// Placeholder until this module is written.
#include "search/search.h"
int32_t iterationDepth;
void Think(Position *) {}
