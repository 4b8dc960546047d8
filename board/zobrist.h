// Zobrist keys and the generator that draws them.
#pragma once
#include "board/types.h"

extern uint32_t randomState;
extern uint64_t ZOBRIST[64][14];
extern uint64_t ZOBRIST_SIDE;

void SeedRandom(uint32_t seed);
uint32_t RandomStep();
uint64_t Random64();
void InitZobrist();
