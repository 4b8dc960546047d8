// Lines of the search continued with the moves the hash holds.
#pragma once
#include "board/position.h"

// A line cut short where the search took a hash cut-off goes on with the moves
// the hash holds, up to the depth searched, while they are legal and until a
// position repeats; returns the new length (the line's array holds PV_SIZE
// moves). A mate or a stalemate has no move to go on with. Only what is shown
// changes: the position comes back as it was and the hash is only read.
int ExtendLineFromHash(Position *position, Move *moves, int length, int depth);
