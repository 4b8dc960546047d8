// Move ordering: scores, lazy picking, killers and history.
#pragma once
#include "board/types.h"

extern Move killers[64];
// By destination square and piece.
extern int32_t history[64][16];

int ScoreMoves(int ply, Move hashMove);
// ScoreMoves without a hash move for a list of captures and promotions only,
// as the capture generator makes: no move there is a killer or scored by history.
int ScoreCaptures(int ply);
int PickNextMove(int ply, int i);
int PickFirstMove(int ply, int top);
void UpdateHistory(Move move, int depth);
void ClearKillersAndHistory();
