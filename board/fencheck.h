// Whether FEN text is a position the engine may play from: the reader is lenient, so the
// commands that take a position from a front end or a user check the text first.
#pragma once
#include "board/position.h"

// Why the text is refused, or nullptr when it is a position: its fields must have their form
// (eight ranks of eight squares, no pawn on the first or last rank, the side "w" or "b", the
// castling, en-passant and counter fields well formed where present), each side exactly one
// king, and the side not to move not in check. The counters and the en-passant field may be
// left out; trailing fields after the sixth are not read.
const char *FenRefusal(const char *text);

// Why a position the reader left is not one to search, or nullptr: FenRefusal's test of the
// kings, for texts read leniently (lines of position files, which may be EPD).
const char *PositionRefusal(const Position *position);

// ReadFen of a text FenRefusal accepts, 1; otherwise 0 with the position untouched and reason
// set to FenRefusal's answer.
int ReadCheckedFen(Position *position, const char *text, const char **reason);
