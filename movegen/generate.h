// The generation entry points: pseudo-legal moves of the side to move into a list.
#pragma once
#include "movegen/movelist.h"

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
