// Placeholder until this module is written.
#include "movegen/movegen.h"
MoveList moveLists[MOVE_LIST_COUNT];
void AllocateMoveLists() {}
void AddMove(int, int, int, int, int, int) {}
