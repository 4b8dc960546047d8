// Pawn-structure evaluation and the pawn hash.
#pragma once
#include "board/position.h"

// What the evaluation reads of a placement, in one cache line: a probe that
// hits touches nothing else.
struct alignas(64) PawnHashEntry {
    uint32_t lock;
    // The structure's score with the other pawn-only terms of the evaluation:
    // centre duos and connected passers on the sixth and seventh ranks.
    int32_t evalScore;
    Bitboard passed;
    // Inside each colour's outpost zone: squares its pawns guard that no enemy
    // pawn can ever attack, and the stop squares of the enemy's weak pawns.
    Bitboard outposts[2];
    Bitboard holes[2];
    // Per colour and king file: the shelter and storm sum of the pawns around the king.
    int8_t shelter[2][8];
};

// The size report counts 168 bytes an entry.
static_assert(sizeof(PawnHashEntry) <= 168, "the pawn entry outgrew its size report");

// The pawn hash: its entries and their number.
struct PawnHash {
    PawnHashEntry *entries;
    int32_t size;
    void *block; // what was allocated, entries aligned within it
};
extern PawnHash pawnHash;

// 1 on success; on failure the previous table is kept.
int AllocatePawnHash(int entries);
void EvaluatePawns(const Position *position, PawnHashEntry *entry);
// The entry of the position's pawn key, computed on a miss.
const PawnHashEntry *ProbePawnHash(const Position *position);
