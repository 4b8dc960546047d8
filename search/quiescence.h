// The quiescence search, and its pruning of captures that cannot catch up.
#pragma once
#include "board/position.h"

int Quiescence(Position *position, int alpha, int beta, int ply);
// The same search told whether the side to move is in check (1 or 0) by a
// caller that has found it out anyway, or -1 to find it out itself.
int QuiescenceNode(Position *position, int alpha, int beta, int ply, int inCheck);

// The check test reads the node's check squares (board/checks.h), found at its first use.
struct CheckSquares;
int DeltaPrunes(const Position *beforeMove, Move move, int balance, int alpha, int inCheck,
                CheckSquares *checks);
