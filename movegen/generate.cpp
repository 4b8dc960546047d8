// Placeholder until this module is written.
#include "movegen/movegen.h"
void GenerateMoves(const Position *, int) {}
