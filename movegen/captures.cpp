// Placeholder until this module is written.
#include "movegen/movegen.h"
void GenerateCaptures(const Position *, int) {}
