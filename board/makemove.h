// Making and taking back moves and null moves.
#pragma once
#include "board/position.h"

extern const uint8_t CASTLE_MASK[64];
// The squares whose CASTLE_MASK entry clears a right: a8, e8, h8, a1, e1, h1
// (square s is bit 63 - s). A move touching none of them leaves the rights.
const Bitboard CASTLE_SQUARES = 0x8900000000000089ULL;

// 1 when legal and made; 0 when illegal or the undo stack is full, position unchanged.
int MakeMove(Position *position, Move move);
void UnmakeMove(Position *position);
// 1 when made, 0 (nothing done) when the undo stack is full.
int MakeNullMove(Position *position);
void UnmakeNullMove(Position *position);
