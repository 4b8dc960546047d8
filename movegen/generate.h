// The generation entry points: pseudo-legal moves of the side to move into a list.
#pragma once
#include "movegen/movelist.h"

// 1 when the side to move's pieces cannot have more moves than a list holds:
// then every move the generator writes is in the list, and its writer needs no
// test of the list's end. The most moves of each piece: a queen 27, a rook 14,
// a bishop 13, a knight 8, a pawn 12 (three targets, four promotions each); the
// generator moves one king, 8 steps and two castlings.
inline int ListHoldsEveryMove(const Position *position)
{
    const int32_t *count = position->count + position->side;
    const int most =
        27 * count[WQ] + 14 * count[WR] + 13 * count[WB] + 8 * count[WN] + 12 * count[WP] + 10;
    return most <= MOVE_LIST_CAPACITY;
}
// Fills the list, whose buffer holds MOVE_LIST_CAPACITY entries, with every
// pseudo-legal move of the side to move, in the order of GenerateMovesTo.
void GenerateMoveList(const Position *position, MoveList *list);
// 1 when the move is one the generator produces for the position.
int IsGeneratedMove(const Position *position, Move move);
// GenerateMoveList into the list of a ply.
inline void GenerateMoves(const Position *position, int ply)
{
    GenerateMoveList(position, &moveLists[ply]);
}
// Fills list ply with the tactical moves of the side to move: pawn captures, all
// promotions, en passant, then the captures of the other pieces.
void GenerateCaptures(const Position *position, int ply);
