// Pawn-structure evaluation, cached per pawn placement in the pawn hash.
#include "eval/pawns.h"

#include <cstdlib>

#include "eval/pst.h"

PawnHash pawnHash;

static const Bitboard FILE_A = 0x8080808080808080ULL;
static const Bitboard FILE_H = 0x0101010101010101ULL;
// Ranks 6 and 7 for White, 3 and 2 for Black: where connected passers are far advanced.
static const Bitboard FAR_RANKS[2] = {0x00FFFF0000000000ULL, 0x0000000000FFFF00ULL};

// A colour's pawns on one file by the rank of its rearmost one, counted from
// its own side: 0 is the first rank, 6 the seventh, and 7 the eighth or none.
// Own pawns shelter the king on a wing, enemy pawns storm it.
static constexpr int SHELTER[8] = {-20, 0, -10, -20, -20, -20, -20, -25};
static constexpr int STORM[8] = {0, 0, 0, 0, -5, -10, 0, -15};
// Both in one word, the storm in the upper half, so that one sum over a wing's
// files serves the colour's shelter and the storm its pawns make.
struct PackedTable {
    int32_t at[8];
};
static constexpr PackedTable PackShelterAndStorm()
{
    PackedTable table = {};
    for (int k = 0; k < 8; k++)
        table.at[k] = SHELTER[k] + STORM[k] * 65536;
    return table;
}
static constexpr PackedTable SHELTER_AND_STORM = PackShelterAndStorm();

// The squares of the pawn table worth at least 2, 4, 6 and 8: the table is
// twice the number of these sets a pawn stands in, so a sum over a set of pawns
// is four masked counts.
struct PawnLayers {
    Bitboard at[4];
};
static constexpr PawnLayers LayerPawnTable()
{
    PawnLayers layers = {};
    for (int s = 0; s < 64; s++)
        for (int k = 0; k < 4; k++)
            if (PAWN_PST[s] >= 2 * (k + 1))
                layers.at[k] |= SquareBit(s);
    return layers;
}
static constexpr PawnLayers PAWN_LAYERS = LayerPawnTable();
// The layers hold the table only if its values are the even ones from 0 to 8.
static constexpr bool LayersHoldPawnTable()
{
    for (int s = 0; s < 64; s++) {
        int layers = 0;
        for (int k = 0; k < 4; k++)
            layers += (PAWN_LAYERS.at[k] & SquareBit(s)) != 0;
        if (2 * layers != PAWN_PST[s])
            return false;
    }
    return true;
}
static_assert(LayersHoldPawnTable(), "the pawn table is twice a count of layers");
static const Bitboard RANK_8 = 0xFF00000000000000ULL;
// Files as bits of a byte, a-file highest: the files around d and e.
static const unsigned FILES_CDE = 0x38, FILES_DEF = 0x1C;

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

// The pawn table's sum over the set, read from White's side.
static inline int PawnTableSum(Bitboard set)
{
    return 2 * (PopCount(set & PAWN_LAYERS.at[0]) + PopCount(set & PAWN_LAYERS.at[1]) +
                PopCount(set & PAWN_LAYERS.at[2]) + PopCount(set & PAWN_LAYERS.at[3]));
}

// The files holding a member, as bits of a byte.
static inline unsigned FilesOf(Bitboard set)
{
    set |= set >> 32;
    set |= set >> 16;
    return (unsigned)(set | set >> 8) & 0xFF;
}

// The rank index of the rearmost pawn on the file, 7 when none, for pawns seen
// from their own side (rank 1 in the lowest byte) with rank 8 filled in, so
// that the lowest member of the file is never missing.
static inline int RearRank(Bitboard filled, int file)
{
    return __builtin_ctzll((filled >> (7 - file)) & FILE_H) >> 3;
}

// Number of neighbouring pairs among the files of the set.
static inline int NeighbourFilePairs(Bitboard set)
{
    const unsigned files = FilesOf(set);
    return PopCount(files & (files >> 1));
}

// The shelter and storm sum of each colour's king on each file: on a wing the
// three files of the wing, on the d- or e-file its own and the two neighbouring
// files, where a file without own pawns costs 10 and 5 more without enemy ones.
// Pawns seen from their own side, rank 8 filled in, as RearRank reads them.
static inline void FillShelter(int8_t (*shelter)[8], Bitboard white, Bitboard black)
{
    int wing[2][2];
    for (int side = 0; side < 2; side++) {
        int sum[2] = {0, 0};
        for (int file = side * 5; file < side * 5 + 3; file++) {
            sum[WHITE] += SHELTER_AND_STORM.at[RearRank(white, file)];
            sum[BLACK] += SHELTER_AND_STORM.at[RearRank(black, file)];
        }
        const int shelterOf[2] = {(int16_t)sum[WHITE], (int16_t)sum[BLACK]};
        wing[WHITE][side] = shelterOf[WHITE] + ((sum[BLACK] - shelterOf[BLACK]) >> 16);
        wing[BLACK][side] = shelterOf[BLACK] + ((sum[WHITE] - shelterOf[WHITE]) >> 16);
    }
    // Files with a pawn off rank 8, from each side.
    const unsigned open[2] = {~FilesOf(white & ~RANK_8), ~FilesOf(black & ~RANK_8)};
    const unsigned bothOpen = open[WHITE] & open[BLACK];
    for (int c = WHITE; c <= BLACK; c++) {
        int8_t *row = shelter[c];
        row[0] = row[1] = row[2] = (int8_t)wing[c][0];
        row[3] = (int8_t)(-10 * PopCount(open[c] & FILES_CDE) - 5 * PopCount(bothOpen & FILES_CDE));
        row[4] = (int8_t)(-10 * PopCount(open[c] & FILES_DEF) - 5 * PopCount(bothOpen & FILES_DEF));
        row[5] = row[6] = row[7] = (int8_t)wing[c][1];
    }
}

// Fills the entry with what the evaluation combines from the pawns alone, the
// whole sets at once. Out of line: a probe mostly hits, and the fields are then
// read from the entry where they are used.
__attribute__((noinline)) void EvaluatePawns(const Position *position, PawnHashEntry *entry)
{
    const Bitboard white = position->bb[WP];
    const Bitboard black = position->bb[BP];
    // Black's pawns turned top to bottom, seen from Black's side like White's.
    const Bitboard blackTurned = __builtin_bswap64(black);

    // Step 1. The squares ahead of each colour's pawns on their files, and their attacks.
    const Bitboard whiteAhead = FillNorth(white << 8);
    const Bitboard blackAhead = FillSouth(black >> 8);
    const Bitboard whiteAttacks = ((white & ~FILE_A) << 9) | ((white & ~FILE_H) << 7);
    const Bitboard blackAttacks = ((black & ~FILE_A) >> 7) | ((black & ~FILE_H) >> 9);

    entry->lock = (uint32_t)(position->key >> 32);

    // Step 2. Passed: no enemy pawn ahead on the file or the two beside it.
    const Bitboard passed = (white & ~(blackAhead | Sideways(blackAhead))) |
                            (black & ~(whiteAhead | Sideways(whiteAhead)));
    entry->passed = passed;

    // Step 3. Unsupported: no own pawn beside it nor diagonally behind it, which is
    // where the pawns stand that attack its square.
    const Bitboard whiteWeak = white & ~(Sideways(white) | whiteAttacks);
    const Bitboard blackWeak = black & ~(Sideways(black) | blackAttacks);

    // Step 4. Inside each zone: outposts, guarded by own pawns and beside no
    // square ahead of an enemy pawn (those can still come under attack), and
    // holes, the stop squares of the enemy's weak pawns.
    entry->outposts[WHITE] = OUTPOST_ZONE[WHITE] & whiteAttacks & ~Sideways(blackAhead);
    entry->outposts[BLACK] = OUTPOST_ZONE[BLACK] & blackAttacks & ~Sideways(whiteAhead);
    entry->holes[WHITE] = OUTPOST_ZONE[WHITE] & (blackWeak >> 8);
    entry->holes[BLACK] = OUTPOST_ZONE[BLACK] & (whiteWeak << 8);

    // Step 5. Doubled pawns (another own pawn ahead) and weak pawns pay; the
    // square table.
    int score =
        12 * (PopCount(black & FillNorth(black << 8)) - PopCount(white & FillSouth(white >> 8)));
    score += 5 * (PopCount(blackWeak) - PopCount(whiteWeak));
    score += PawnTableSum(white) - PawnTableSum(blackTurned);

    // Step 6. The shelter for each king file, centre duos and far-advanced
    // connected passers.
    FillShelter(entry->shelter, white | RANK_8, blackTurned | RANK_8);
    const Bitboard whiteCentre = white & CENTRE_ZONE[WHITE];
    const Bitboard blackCentre = black & CENTRE_ZONE[BLACK];
    score += 5 * PopCount(whiteCentre & ((whiteCentre & ~FILE_A) << 1));
    score -= 5 * PopCount(blackCentre & ((blackCentre & ~FILE_A) << 1));
    score += 150 * NeighbourFilePairs(passed & white & FAR_RANKS[WHITE]);
    score -= 150 * NeighbourFilePairs(passed & black & FAR_RANKS[BLACK]);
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
