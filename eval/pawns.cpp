// Pawn-structure evaluation, cached per pawn placement in the pawn hash.
#include "eval/pawns.h"

#include <cstdlib>

#include "board/tables.h"
#include "eval/pst.h"

PawnHashEntry *PawnHash;
int32_t pawnHashSize;

static const Bitboard FILE_A = 0x8080808080808080ULL;
static const Bitboard FILE_H = 0x0101010101010101ULL;

// The same squares one file toward the a-file and one toward the h-file, never wrapping.
static inline Bitboard Sideways(Bitboard set)
{
    return ((set & ~FILE_A) << 1) | ((set & ~FILE_H) >> 1);
}

// Replaces the table by a fresh one of the given size; the old one stays if allocation fails.
int AllocatePawnHash(int entries)
{
    if (entries < 1)
        return 0;
    PawnHashEntry *table = (PawnHashEntry *)calloc((size_t)entries, sizeof(PawnHashEntry));
    if (!table)
        return 0;
    free(PawnHash);
    PawnHash = table;
    pawnHashSize = entries;
    // A zero lock would match a pawnless position, whose key maps to entry 0.
    PawnHash[0].lock = 1;
    return 1;
}

// Fills the entry with every pawn-only fact of the position.
void EvaluatePawns(const Position *position, PawnHashEntry *entry)
{
    const Bitboard white = position->bb[WP];
    const Bitboard black = position->bb[BP];

    // Step 1. Start from no pawns at all.
    entry->lock = (uint32_t)(position->key >> 32);
    entry->passed = 0;
    entry->unsupported[WHITE] = entry->unsupported[BLACK] = 0;
    entry->unreachable[WHITE] = entry->unreachable[BLACK] = ~(Bitboard)0;
    for (int file = 0; file < 10; file++) {
        entry->rearRow[WHITE][file] = 0;
        entry->rearRow[BLACK][file] = 7;
    }
    int score = 0;

    // Step 2. White pawn attacks: north-west is a shift by 9, north-east by 7.
    entry->pawnAttacks[WHITE] = ((white & ~FILE_A) << 9) | ((white & ~FILE_H) << 7);

    // Step 3. Each White pawn.
    for (Bitboard set = white; set;) {
        const int p = PopLowestBit(set);
        const Bitboard ahead = SPAN_NORTH[p];
        const Bitboard beside = Sideways(SQUARE_BIT[p]);
        score += PAWN_PST[p];
        int &rear = entry->rearRow[WHITE][FileOf(p) + 1];
        if (RowOf(p) > rear)
            rear = RowOf(p);
        if (!(black & (ahead | Sideways(ahead))))
            entry->passed |= SQUARE_BIT[p];
        if (white & ahead)
            score -= 12;
        if (!(white & (beside | PAWN_ATTACKS[BLACK][p]))) {
            score -= 5;
            entry->unsupported[WHITE] |= SQUARE_BIT[p];
        }
        entry->unreachable[WHITE] &= ~Sideways(ahead);
    }

    // Step 4. Black pawn attacks, toward rank 1.
    entry->pawnAttacks[BLACK] = ((black & ~FILE_A) >> 7) | ((black & ~FILE_H) >> 9);

    // Step 5. Each Black pawn, the mirror of step 3.
    for (Bitboard set = black; set;) {
        const int p = PopLowestBit(set);
        const Bitboard ahead = SPAN_SOUTH[p];
        const Bitboard beside = Sideways(SQUARE_BIT[p]);
        score -= PAWN_PST[FLIP[p]];
        int &rear = entry->rearRow[BLACK][FileOf(p) + 1];
        if (RowOf(p) < rear)
            rear = RowOf(p);
        if (!(white & (ahead | Sideways(ahead))))
            entry->passed |= SQUARE_BIT[p];
        if (black & ahead)
            score += 12;
        if (!(black & (beside | PAWN_ATTACKS[WHITE][p]))) {
            score += 5;
            entry->unsupported[BLACK] |= SQUARE_BIT[p];
        }
        entry->unreachable[BLACK] &= ~Sideways(ahead);
    }

    entry->score = score;
}

// The entry of the position's pawn placement, recomputed when the slot holds another.
const PawnHashEntry *ProbePawnHash(const Position *position)
{
    const uint32_t pawnKey = (uint32_t)(position->key >> 32);
    PawnHashEntry *entry = &PawnHash[pawnKey % (uint32_t)pawnHashSize];
    if (entry->lock != pawnKey)
        EvaluatePawns(position, entry);
    return entry;
}
