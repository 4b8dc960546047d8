// Perft move counting.
#pragma once
#include "board/position.h"

// Counts leaves of the move tree; depth indexes the move lists, hence the cap.
const int PERFT_MAX_DEPTH = 65;

uint64_t PerftCount(Position *position, int depth);
void RunPerft(const Position *position, int depth);
void PerftCommand(const char *line);
