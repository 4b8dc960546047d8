// FEN reading and writing.
#pragma once
#include "board/position.h"

extern const char START_FEN[];
const int FEN_BUFFER_SIZE = 128;

int ReadFen(Position *position, const char *text);
char *WriteFen(const Position *position, char *buffer);
void SetStartPosition(Position *position);
