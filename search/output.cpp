// Placeholder until this module is written.
#include "search/search.h"
Move bestLine[PV_SIZE];
int32_t bestLineLength;
void PrintSearchInfo(const Position *, int, int, const char *) {}
