// Pawn-structure evaluation and the pawn hash.
#pragma once
#include "board/position.h"

// The fields the evaluation reads on every call come first and fill one cache
// line; the table is allocated on a line boundary so no probe touches two.
struct alignas(64) PawnHashEntry {
    uint32_t lock;
    // score with the other pawn-only terms of the evaluation: centre duos and
    // connected passers on the sixth and seventh ranks.
    int32_t evalScore;
    Bitboard passed;
    // Per colour: the supported squares of the outpost zone that no enemy pawn
    // can ever attack, and the zone's stop squares of weak enemy pawns.
    Bitboard outposts[2];
    Bitboard holes[2];
    // Per colour and king file: the shelter and storm sum of the pawns around the king.
    int8_t shelter[2][8];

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
