// Move ordering: scores, lazy picking, killers and history.
#pragma once
#include "board/types.h"

extern Move killers[64];
extern int32_t history[14][64];

void ScoreMoves(int ply, Move hashMove);
void PickNextMove(int ply, int i);
void UpdateHistory(Move move, int depth);
void ClearKillersAndHistory();
