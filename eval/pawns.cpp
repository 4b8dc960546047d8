// Placeholder until this module is written.
#include "eval/pawns.h"
PawnHashEntry *PawnHash;
int32_t pawnHashSize;
int AllocatePawnHash(int) { return 1; }
void EvaluatePawns(const Position *, PawnHashEntry *) {}
const PawnHashEntry *ProbePawnHash(const Position *) { return 0; }
