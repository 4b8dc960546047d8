// The position record and its basic operations.
#pragma once
#include "board/types.h"

enum {
    CASTLE_WK = 0x01, CASTLE_WQ = 0x02, CASTLE_BK = 0x04, CASTLE_BQ = 0x08,
    CASTLED_WK = 0x10, CASTLED_WQ = 0x20, CASTLED_BK = 0x40, CASTLED_BQ = 0x80
};

const int UNDO_CAPACITY = 602;

struct UndoRecord {
    uint8_t castling;
    uint8_t ep;
    int32_t fifty;
    uint64_t key;
    Move move;
};

struct Position {
    Bitboard bb[16];   // [0] empty squares, [2..13] by piece code, [14 + colour] by colour
    uint8_t board[64];
    uint8_t castling;
    int32_t count[14];
    uint8_t ep;
    int32_t fifty;
    uint64_t key;
    uint8_t king[2];
    Move lastMove;
    int32_t material[2];
    uint8_t opp;
    int32_t ply;
    uint8_t side;
    UndoRecord undo[UNDO_CAPACITY];
    int32_t undoCount;
};

Position *NewPosition();
void FreePosition(Position *position);
void ClearPosition(Position *position);
void PutPiece(Position *position, int square, int piece);
void RemovePiece(Position *position, int square);
void CopyPosition(Position *destination, const Position *source);

// Rebuilds every derived field from the board array and compares; 1 when all agree.
int PositionOk(const Position *position);
