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
// The fields of FEN text at runs of blanks (spaces or tabs, as a UCI front end may send
// them), in a copy cut to its size; returns their number, at most MAX_FEN_FIELDS.
const int FEN_COPY_SIZE = 4096;
const int MAX_FEN_FIELDS = 6;
struct FenFields {
    char copy[FEN_COPY_SIZE];
    char *fields[MAX_FEN_FIELDS];
};
int SplitFenFields(const char *text, FenFields *split);
// A counter field: a decimal number with an optional sign.
int IsFenNumber(const char *field);
char *WriteFen(const Position *position, char *buffer);
void SetStartPosition(Position *position);
