// The position record and its basic operations.
#pragma once
#include <cstddef>

#include "board/castling.h"
#include "board/types.h"

enum {
    CASTLE_WK = 0x01,
    CASTLE_WQ = 0x02,
    CASTLE_BK = 0x04,
    CASTLE_BQ = 0x08,
    CASTLED_WK = 0x10,
    CASTLED_WQ = 0x20,
    CASTLED_BK = 0x40,
    CASTLED_BQ = 0x80
};

const int UNDO_CAPACITY = 602;

// The state before a move, saved and restored as one block: its first fields
// mirror the run of Position from key to opp.
struct UndoRecord {
    uint64_t key;
    int32_t fifty;
    uint8_t castling;
    uint8_t ep;
    uint8_t side;
    uint8_t opp;
    Move move;
};

// The fields a make touches share one cache line after the sets and the board;
// key to opp stay together, in the order of UndoRecord.
struct Position {
    Bitboard bb[16]; // [0] empty squares, [2..13] by piece code, [14 + colour] by colour
    uint8_t board[64];
    uint64_t key;
    int32_t fifty;
    uint8_t castling;
    uint8_t ep;
    uint8_t side;
    uint8_t opp;
    uint8_t king[2];
    int32_t ply;
    Move lastMove;
    int32_t undoCount;
    int32_t material[2];
    int32_t count[14];
    UndoRecord undo[UNDO_CAPACITY];
    // By depth (undoCount): the pieces of the side to move whose moves, other
    // than en passant, cannot leave the king attacked, so MakeMove skips its king
    // test for them. 0 is "not known": every make clears the entry of the depth
    // it goes to, and only MarkFreeMovers fills one.
    Bitboard freeMovers[UNDO_CAPACITY + 1];
    // The squares of castling, set with the position and never changed by moves.
    CastlingRecord castle;
};

// The bytes from key to opp, copied whole into and out of an undo record.
const int SAVED_STATE_SIZE = 16;
static_assert(offsetof(Position, opp) + 1 - offsetof(Position, key) == SAVED_STATE_SIZE &&
                  offsetof(UndoRecord, opp) + 1 == SAVED_STATE_SIZE,
              "the saved state is one block in the same order in both records");
static_assert(offsetof(Position, opp) == offsetof(Position, side) + 1,
              "side and opp are neighbours, flipped together");

Position *NewPosition();
void FreePosition(Position *position);
void ClearPosition(Position *position);
void PutPiece(Position *position, int square, int piece);
void RemovePiece(Position *position, int square);
void CopyPosition(Position *destination, const Position *source);

// Replaces the position by its twin with the board turned top to bottom and the
// colours swapped.
void MirrorPosition(Position *position);

// Rebuilds every derived field from the board array and compares; 1 when all agree.
int PositionOk(const Position *position);
