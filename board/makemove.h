// Making and taking back moves and null moves.
#pragma once
#include "board/position.h"

struct MoveEntry;

extern const uint8_t CASTLE_MASK[64];
// The squares whose CASTLE_MASK entry clears a right: a8, e8, h8, a1, e1, h1
// (square s is bit 63 - s). A move touching none of them leaves the rights.
const Bitboard CASTLE_SQUARES = 0x8900000000000089ULL;

// 1 when legal and made; 0 when illegal or the undo stack is full, position unchanged.
int MakeMove(Position *position, Move move);
void UnmakeMove(Position *position);
// MakeMove and, when it made the move, UnmakeMove: 1 when legal.
int MakeAndTakeBack(Position *position, Move move);
// MakeAndTakeBack for a caller that has checked the room on the undo stack
// (undoCount below UNDO_CAPACITY - 1), as for every move of a list at once.
int MakeAndTakeBackWithRoom(Position *position, Move move);
// MakeAndTakeBackWithRoom of a castling word.
int CastleAndTakeBack(Position *position, Move move);
// MakeAndTakeBackWithRoom out of line, for promotions and en passant.
int MakeSpecialAndTakeBack(Position *position, Move move);
// MakeAndTakeBackWithRoom of ComposeMove(from, to, piece, captured, promotion), for a
// caller that holds the position's freeMovers entry of this depth as knownFree.
int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion);
// MakeAndTakeBack of every entry from entry to end: the number of legal moves.
uint64_t CountLegalMoves(Position *position, const MoveEntry *entry, const MoveEntry *end);
// 1 when made, 0 (nothing done) when the undo stack is full.
int MakeNullMove(Position *position);
void UnmakeNullMove(Position *position);
