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
    // What the evaluation would otherwise derive from the fields above on every
    // call. Per colour and king file: the shelter and storm sum of the pawns
    // around the king.
    int8_t shelter[2][8];
    // score with the other pawn-only terms of the evaluation: centre duos and
    // connected passers on the sixth and seventh ranks.
    int32_t evalScore;
};

// The size report counts 168 bytes an entry.
static_assert(sizeof(PawnHashEntry) <= 168, "the pawn entry outgrew its size report");

// The pawn hash: its entries and their number.
struct PawnHash {
    PawnHashEntry *entries;
    int32_t size;
};
extern PawnHash pawnHash;

// 1 on success; on failure the previous table is kept.
int AllocatePawnHash(int entries);
void EvaluatePawns(const Position *position, PawnHashEntry *entry);
// The entry of the position's pawn key, computed on a miss.
const PawnHashEntry *ProbePawnHash(const Position *position);
