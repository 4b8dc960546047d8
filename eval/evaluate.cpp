// Placeholder until this module is written.
#include "eval/evaluate.h"
int Evaluate(const Position *, int, int) { return 0; }
