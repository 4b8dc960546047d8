// The root search: one iteration over the legal root moves.
#pragma once
#include "board/position.h"

int SearchRoot(Position *position, int alpha, int beta, int depth);
// The same search leaving out the excluded root moves (the lines above the one
// searched); there must be a legal move besides them.
int SearchRootExcluding(Position *position, int alpha, int beta, int depth, const Move *excluded,
                        int excludedCount);
