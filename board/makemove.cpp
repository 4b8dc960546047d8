// Placeholder until this module is written.
#include "board/makemove.h"
const uint8_t CASTLE_MASK[64] = {0};
int MakeMove(Position *, Move) { return 0; }
void UnmakeMove(Position *) {}
void MakeNullMove(Position *) {}
void UnmakeNullMove(Position *) {}
