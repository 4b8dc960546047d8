// Perft's last ply: each move made and taken back as the generator hands it over.
#pragma once
#include "board/position.h"

// The legal moves of the position, each made and taken back; 0 when the undo
// stack has no room for a move. The caller has marked the position's free
// movers (MarkFreeMovers).
uint64_t CountLeafMoves(Position *position);

// Makes the move with these fields and takes it back: 1 when it was legal, the
// position as before either way (lastMove apart). knownFree is the position's
// freeMovers entry; the caller has checked the room on the undo stack.
int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion);
// MakeAndTakeBackFields of a castling word.
int CastleAndTakeBack(Position *position, Move move);
