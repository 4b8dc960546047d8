// Zobrist keys, drawn from a fixed-seed generator so every run has the same keys.
#include "board/zobrist.h"

uint32_t randomState = 42;
uint64_t ZOBRIST[64][14];
uint64_t ZOBRIST_SIDE;

// Restarts the generator from a seed.
void SeedRandom(uint32_t seed)
{
    randomState = seed;
}

// One step of the 32-bit linear congruential generator; the new state is the output.
uint32_t RandomStep()
{
    randomState = randomState * 1664525u + 1013904223u;
    return randomState;
}

// Folds five steps into 64 bits; the first step is shifted out entirely.
uint64_t Random64()
{
    uint64_t value = RandomStep();
    for (int i = 0; i < 4; i++)
        value = (value << 16) ^ RandomStep();
    return value;
}

// Draws every key, square-major and code-minor. Only the pawn keys are full width,
// so the upper half of a position key depends on the pawns alone and serves as the
// pawn-hash key.
void InitZobrist()
{
    SeedRandom(42);
    for (int s = 0; s < 64; s++)
        for (int p = 0; p < 14; p++) {
            uint64_t value = Random64();
            ZOBRIST[s][p] = (p == WP || p == BP) ? value : (value & 0xFFFFFFFFULL);
        }
    ZOBRIST_SIDE = Random64() & 0xFFFFFFFFULL;
}
