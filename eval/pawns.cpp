// Pawn-structure evaluation, cached per pawn placement in the pawn hash.
#include "eval/pawns.h"

#include <cstdlib>

#include "eval/pst.h"

PawnHash pawnHash;

static const Bitboard FILE_A = 0x8080808080808080ULL;
static const Bitboard FILE_H = 0x0101010101010101ULL;
// Ranks 6 and 7 for White, 3 and 2 for Black: where connected passers are far advanced.
static const Bitboard FAR_RANKS[2] = {0x00FFFF0000000000ULL, 0x0000000000FFFF00ULL};

// Own pawn on a wing file, by the row of the rearmost one, from White's side:
// index 0 is no pawn, 6 the second rank.
static const int WHITE_SHELTER[8] = {-25, -20, -20, -20, -20, -10, 0, -20};
// Enemy pawn on a wing file by the row of its foremost one; 7 is none.
static const int WHITE_STORM[8] = {0, 0, 0, 0, -5, -10, 0, -15};
// The same two for the Black king, indexed by the mirrored rows.
static const int BLACK_SHELTER[8] = {-20, 0, -10, -20, -20, -20, -20, -25};
static const int BLACK_STORM[8] = {-15, 0, -10, -5, 0, 0, 0, 0};

// The same squares one file toward the a-file and one toward the h-file, never wrapping.
static inline Bitboard Sideways(Bitboard set)
{
    return ((set & ~FILE_A) << 1) | ((set & ~FILE_H) >> 1);
}

// The set with every square toward rank 8 of each member (bits move up by 8 a rank).
static inline Bitboard FillNorth(Bitboard set)
{
    set |= set << 8;
    set |= set << 16;
    return set | set << 32;
}

// The set with every square toward rank 1 of each member.
static inline Bitboard FillSouth(Bitboard set)
{
    set |= set >> 8;
    set |= set >> 16;
    return set | set >> 32;
}

// Replaces the table by a fresh one of the given size; the old one stays if allocation fails.
// The entries start on a cache line, so each fills one.
int AllocatePawnHash(int entries)
{
    if (entries < 1)
        return 0;
    const size_t line = alignof(PawnHashEntry);
    void *block = calloc((size_t)entries * sizeof(PawnHashEntry) + line - 1, 1);
    if (!block)
        return 0;
    free(pawnHash.block);
    pawnHash.block = block;
    pawnHash.entries = (PawnHashEntry *)(((uintptr_t)block + line - 1) & ~(uintptr_t)(line - 1));
    pawnHash.size = entries;
    // A zero lock would match a pawnless position, whose key maps to entry 0.
    pawnHash.entries[0].lock = 1;
    return 1;
}

// The shelter and storm sum of a king on each file: on a wing the three files
// of the wing, on the d- or e-file its own and the two neighbouring files. Rows
// as in rearRow (entry f + 1 for file f); none and enemyNone mark a file
// without pawns of the colour.
static inline void FillShelter(int8_t *shelter, const int32_t *own, const int32_t *enemy,
                               const int *shelterTable, const int *stormTable, int none,
                               int enemyNone)
{
    int wing[2];
    for (int side = 0; side < 2; side++) {
        const int f = side == 0 ? 1 : 6;
        wing[side] = shelterTable[own[f]] + stormTable[enemy[f]] + shelterTable[own[f + 1]] +
                     stormTable[enemy[f + 1]] + shelterTable[own[f + 2]] + stormTable[enemy[f + 2]];
    }
    int open[4]; // files c to f
    for (int i = 0; i < 4; i++)
        open[i] = own[i + 3] != none ? 0 : enemy[i + 3] == enemyNone ? -15 : -10;
    shelter[0] = shelter[1] = shelter[2] = (int8_t)wing[0];
    shelter[3] = (int8_t)(open[0] + open[1] + open[2]);
    shelter[4] = (int8_t)(open[1] + open[2] + open[3]);
    shelter[5] = shelter[6] = shelter[7] = (int8_t)wing[1];
}

// Number of neighbouring pairs among the files of the set.
static inline int NeighbourFilePairs(Bitboard set)
{
    const Bitboard files = FillSouth(FillNorth(set)) & 0xFF;
    return PopCount(files & (files >> 1));
}

// Every pawn-only fact of the position, the whole sets at once.
static inline void FillStructure(const Position *position, PawnStructure *structure)
{
    const Bitboard white = position->bb[WP];
    const Bitboard black = position->bb[BP];

    // Step 1. The squares ahead of each colour's pawns on their files, and their attacks.
    const Bitboard whiteAhead = FillNorth(white << 8);
    const Bitboard blackAhead = FillSouth(black >> 8);
    const Bitboard whiteAttacks = ((white & ~FILE_A) << 9) | ((white & ~FILE_H) << 7);
    const Bitboard blackAttacks = ((black & ~FILE_A) >> 7) | ((black & ~FILE_H) >> 9);
    structure->pawnAttacks[WHITE] = whiteAttacks;
    structure->pawnAttacks[BLACK] = blackAttacks;

    // Step 2. Passed: no enemy pawn ahead on the file or the two beside it.
    structure->passed = (white & ~(blackAhead | Sideways(blackAhead))) |
                        (black & ~(whiteAhead | Sideways(whiteAhead)));

    // Step 3. Unsupported: no own pawn beside it nor diagonally behind it, which is
    // where the pawns stand that attack its square.
    const Bitboard whiteWeak = white & ~(Sideways(white) | whiteAttacks);
    const Bitboard blackWeak = black & ~(Sideways(black) | blackAttacks);
    structure->unsupported[WHITE] = whiteWeak;
    structure->unsupported[BLACK] = blackWeak;

    // Step 4. The squares beside every square ahead can still come under attack.
    structure->unreachable[WHITE] = ~Sideways(whiteAhead);
    structure->unreachable[BLACK] = ~Sideways(blackAhead);

    // Step 5. Doubled pawns (another own pawn ahead) and weak pawns pay.
    int score =
        12 * (PopCount(black & FillNorth(black << 8)) - PopCount(white & FillSouth(white >> 8)));
    score += 5 * (PopCount(blackWeak) - PopCount(whiteWeak));

    // Step 6. The square table and the rear pawn of each file.
    for (int file = 0; file < 10; file++) {
        structure->rearRow[WHITE][file] = 0;
        structure->rearRow[BLACK][file] = 7;
    }
    for (Bitboard set = white; set;) {
        const int p = PopLowestBit(set);
        score += PAWN_PST[p];
        int &rear = structure->rearRow[WHITE][FileOf(p) + 1];
        if (RowOf(p) > rear)
            rear = RowOf(p);
    }
    for (Bitboard set = black; set;) {
        const int p = PopLowestBit(set);
        score -= PAWN_PST[FLIP[p]];
        int &rear = structure->rearRow[BLACK][FileOf(p) + 1];
        if (RowOf(p) < rear)
            rear = RowOf(p);
    }
    structure->score = score;
}

void AnalysePawns(const Position *position, PawnStructure *structure)
{
    FillStructure(position, structure);
}

// Fills the entry from the structure: what the evaluation combines from the
// pawns alone. Out of line: a probe mostly hits.
__attribute__((noinline)) void EvaluatePawns(const Position *position, PawnHashEntry *entry)
{
    PawnStructure structure;
    FillStructure(position, &structure);
    const Bitboard white = position->bb[WP];
    const Bitboard black = position->bb[BP];

    entry->lock = (uint32_t)(position->key >> 32);
    entry->passed = structure.passed;
    entry->outposts[WHITE] =
        OUTPOST_ZONE[WHITE] & structure.pawnAttacks[WHITE] & structure.unreachable[BLACK];
    entry->outposts[BLACK] =
        OUTPOST_ZONE[BLACK] & structure.pawnAttacks[BLACK] & structure.unreachable[WHITE];
    entry->holes[WHITE] = OUTPOST_ZONE[WHITE] & (structure.unsupported[BLACK] >> 8);
    entry->holes[BLACK] = OUTPOST_ZONE[BLACK] & (structure.unsupported[WHITE] << 8);

    // The shelter for each king file, centre duos and far-advanced connected passers.
    const int32_t *whiteRear = structure.rearRow[WHITE];
    const int32_t *blackRear = structure.rearRow[BLACK];
    FillShelter(entry->shelter[WHITE], whiteRear, blackRear, WHITE_SHELTER, WHITE_STORM, 0, 7);
    FillShelter(entry->shelter[BLACK], blackRear, whiteRear, BLACK_SHELTER, BLACK_STORM, 7, 0);
    int score = structure.score;
    const Bitboard whiteCentre = white & CENTRE_ZONE[WHITE];
    const Bitboard blackCentre = black & CENTRE_ZONE[BLACK];
    score += 5 * PopCount(whiteCentre & ((whiteCentre & ~FILE_A) << 1));
    score -= 5 * PopCount(blackCentre & ((blackCentre & ~FILE_A) << 1));
    score += 150 * NeighbourFilePairs(structure.passed & white & FAR_RANKS[WHITE]);
    score -= 150 * NeighbourFilePairs(structure.passed & black & FAR_RANKS[BLACK]);
    entry->evalScore = score;
}

// The entry of the position's pawn placement, recomputed when the slot holds another.
const PawnHashEntry *ProbePawnHash(const Position *position)
{
    const uint32_t pawnKey = (uint32_t)(position->key >> 32);
    PawnHashEntry *entry = &pawnHash.entries[pawnKey % (uint32_t)pawnHash.size];
    if (entry->lock != pawnKey)
        EvaluatePawns(position, entry);
    return entry;
}
