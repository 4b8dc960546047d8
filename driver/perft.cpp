// Placeholder until this module is written.
#include "driver/perft.h"
uint64_t PerftCount(Position *, int) { return 0; }
void RunPerft(const Position *, int) {}
void PerftCommand(const char *) {}
