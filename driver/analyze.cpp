// Placeholder until this module is written.
#include "driver/analyze.h"
void Analyze(const Position *) {}
