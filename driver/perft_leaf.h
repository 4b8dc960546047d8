// Perft's last ply: the legal moves counted, most without making them.
#pragma once
#include "board/position.h"

// The number of legal moves of the position; 0 when the undo stack has no room
// for a move. En passant, and every move of a side without exactly one king, are
// made and taken back.
uint64_t CountLeafMoves(Position *position);
// The leaves two plies below the position: each legal move made and taken back,
// CountLeafMoves below it. The caller has marked the position's free movers
// (MarkFreeMovers).
uint64_t CountLastTwoPlies(Position *position);

// Makes the move with these fields and takes it back: 1 when it was legal, the
// position as before either way (lastMove apart). knownFree is the position's
// freeMovers entry; the caller has checked the room on the undo stack.
int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion);
// MakeAndTakeBackFields of a castling word.
int CastleAndTakeBack(Position *position, Move move);
