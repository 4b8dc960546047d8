// FEN reading and writing.
#pragma once
#include "board/position.h"

extern const char START_FEN[];
const int FEN_BUFFER_SIZE = 128;

// 1 when read; 0, with the position unchanged, for text shorter than 5 characters
// or without any field. Impossible en-passant squares and castling rights whose king
// and rook are not at home are dropped, as are pawns on the first and last ranks. A
// number in the en-passant field's place is the half-move clock, the field left out.
int ReadFen(Position *position, const char *text);
// A counter field: a decimal number with an optional sign.
int IsFenNumber(const char *field);
char *WriteFen(const Position *position, char *buffer);
void SetStartPosition(Position *position);
