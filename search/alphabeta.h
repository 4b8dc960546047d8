// The principal variation search below the root, its rules, and the repetition count.
#pragma once
#include "board/position.h"

int AlphaBeta(Position *position, int alpha, int beta, int depth, int ply, int nullChild);
// The same search told whether the side to move is in check (1 or 0) by a
// caller that has found it out anyway, or -1 to find it out itself.
int AlphaBetaNode(Position *position, int alpha, int beta, int depth, int ply, int nullChild,
                  int inCheck);

// 1 plus the earlier occurrences of the position since the last capture or
// pawn move, or 0 when a null move comes first.
int CountRepetitions(const Position *position);

// The rules of the node search, one decision each.
int InsufficientMaterial(const Position *position);
int DropsToQuiescence(const Position *position, int depth, int pvNode, int inCheck, int alpha);
int NullMoveAllowed(const Position *position, int depth, int inCheck, int nullChild);
int ExtendsSearch(Move move, int givesCheck);
int ReducesSearch(int depth, int pvNode, int inCheck, int givesCheck, Move move, int legalCount,
                  Move killer);
