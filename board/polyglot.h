// The key of a position in a Polyglot opening book.
#pragma once
#include "board/position.h"

const int POLYGLOT_RANDOM_COUNT = 781;
extern const uint64_t POLYGLOT_RANDOM[POLYGLOT_RANDOM_COUNT];

// Computed from the board each time: books are probed once a move, not in the search.
uint64_t PolyglotKey(const Position *position);
