// Placeholder until this module is written.
#include "board/zobrist.h"
uint32_t randomState = 42;
uint64_t ZOBRIST[64][14];
uint64_t ZOBRIST_SIDE;
void SeedRandom(uint32_t seed) { randomState = seed; }
uint32_t RandomStep() { return 0; }
uint64_t Random64() { return 0; }
void InitZobrist() {}
