// Pawn-structure evaluation and the pawn hash.
#pragma once
#include <cstddef>

#include "board/position.h"

// One entry fills two cache lines; the table is allocated on a line boundary.
// The fields the evaluation reads on every call come first, in the first line.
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
    // Per colour, the shelter and storm sum of the pawns around a king on the
    // queen's wing, the d-file, the e-file and the king's wing (KING_WING).
    int8_t shelter[2][4];
    int32_t score;

    int8_t rearRow[2][10];
    Bitboard unsupported[2];
    Bitboard pawnAttacks[2];
    Bitboard unreachable[2];
};

static_assert(sizeof(PawnHashEntry) == 128, "two cache lines");
static_assert(offsetof(PawnHashEntry, rearRow) == 60, "the evaluation's fields in the first line");

// The shelter index of each king file.
const uint8_t KING_WING[8] = {0, 0, 0, 1, 2, 3, 3, 3};

extern PawnHashEntry *PawnHash;
extern int32_t pawnHashSize;

// 1 on success; on failure the previous table is kept.
int AllocatePawnHash(int entries);
void EvaluatePawns(const Position *position, PawnHashEntry *entry);
// The entry of the position's pawn key, computed on a miss.
const PawnHashEntry *ProbePawnHash(const Position *position);
