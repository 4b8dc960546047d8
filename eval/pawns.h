// Pawn-structure evaluation and the pawn hash.
#pragma once
#include "board/position.h"

struct PawnHashEntry {
    uint32_t lock;
    Bitboard passed;
    Bitboard unsupported[2];
    Bitboard pawnAttacks[2];
    Bitboard unreachable[2];
    int32_t rearRow[2][10];
    int32_t score;
};

extern PawnHashEntry *PawnHash;
extern int32_t pawnHashSize;

// 1 on success; on failure the previous table is kept.
int AllocatePawnHash(int entries);
void EvaluatePawns(const Position *position, PawnHashEntry *entry);
// The entry of the position's pawn key, computed on a miss.
const PawnHashEntry *ProbePawnHash(const Position *position);
