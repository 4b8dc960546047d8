// Placeholder until this module is written.
#include "board/attacks.h"
int IsAttacked(const Position *, int, int) { return 0; }
int InCheck(const Position *) { return 0; }
Bitboard Attackers(const Position *, int, int) { return 0; }
