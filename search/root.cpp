// Placeholder until this module is written.
#include "search/search.h"
RootLine rootLines[ROOT_LINE_COUNT];
int SearchRoot(Position *, int alpha, int, int) { return alpha; }
