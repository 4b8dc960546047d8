// Placeholder until this module is written.
#include "search/ordering.h"
Move killers[64];
int32_t history[14][64];
void ScoreMoves(int, Move) {}
void PickNextMove(int, int) {}
void UpdateHistory(Move, int) {}
void ClearKillersAndHistory() {}
