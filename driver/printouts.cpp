// Placeholder until this module is written.
#include "driver/printouts.h"
void PrintBoard(const Position *) {}
void PrintAttacks(const Position *) {}
