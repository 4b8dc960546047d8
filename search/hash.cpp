// The main hash (transposition table) and the sizing of both hash tables.
#include "search/hash.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "eval/pawns.h"
#include "io/console.h"
#include "search/search.h"

static_assert(sizeof(HashEntry) == 16, "a main-hash entry is a quarter of a cache line");

MainHash mainHash;

// The sizing rule counts these bytes per entry, whatever the records really take.
static const int MAIN_ENTRY_BYTES = 24;
static const int PAWN_ENTRY_BYTES = 168;
static const int DEFAULT_MAIN_ENTRIES = 1328196;
static const int DEFAULT_PAWN_ENTRIES = 9986;

// The main-hash line, then the pawn-hash line, of the size report.
static void PrintSizes()
{
    Print("main hash: %8ld nodes = ", (long)mainHash.size);
    Print("%.2lf MB\n", (double)mainHash.size * MAIN_ENTRY_BYTES / 1048576);
    Print("pawn hash: %8ld nodes = ", (long)pawnHash.size);
    Print("%.2lf MB\n", (double)pawnHash.size * PAWN_ENTRY_BYTES / 1048576);
}

// Asks the system to back the table with huge pages where it can: probes land
// all over the table, and with small pages nearly every one would also miss the
// processor's cache of address translations. Only a hint; without it nothing changes.
static void PreferHugePages(void *table, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t huge = 2 * 1024 * 1024;
    const uintptr_t start = ((uintptr_t)table + huge - 1) & ~(huge - 1);
    const uintptr_t end = ((uintptr_t)table + bytes) & ~(huge - 1);
    if (end > start)
        madvise((void *)start, end - start, MADV_HUGEPAGE);
#else
    (void)table;
    (void)bytes;
#endif
}

// Start-up allocation of both tables at their default sizes (those of 32 MB).
void AllocateHash()
{
    mainHash.entries = (HashEntry *)calloc(DEFAULT_MAIN_ENTRIES, sizeof(HashEntry));
    if (!mainHash.entries || !AllocatePawnHash(DEFAULT_PAWN_ENTRIES)) {
        Print("Not enough memory for the hash tables\n");
        exit(1);
    }
    mainHash.size = DEFAULT_MAIN_ENTRIES;
    PreferHugePages(mainHash.entries, sizeof(HashEntry) * (size_t)mainHash.size);
    if (console.protocol != PROTOCOL_UCI)
        PrintSizes();
}

// The pawn hash is emptied by allocating it anew at its size.
void ClearHashTables()
{
    memset(mainHash.entries, 0, sizeof(HashEntry) * (size_t)mainHash.size);
    mainHash.age = 0;
    AllocatePawnHash(pawnHash.size);
}

// Main-hash entries for a total of megabytes (at least 1, at most MAX_HASH_MEGABYTES).
int MainHashEntries(int megabytes)
{
    return (int)(0.95 * megabytes * 1048576 / MAIN_ENTRY_BYTES);
}

// Pawn-hash entries for a total of megabytes (at least 1, at most MAX_HASH_MEGABYTES).
int PawnHashEntries(int megabytes)
{
    return (int)(megabytes * 0.05 * 1048576 / PAWN_ENTRY_BYTES);
}

// Re-allocates both tables from a total size in megabytes. The new tables are
// allocated before the old ones are freed, so a refused size or a failed
// allocation leaves the previous tables in use.
void ResizeHash(int megabytes)
{
    if (megabytes < 1) {
        if (console.protocol != PROTOCOL_UCI)
            Print("Hash size must be at least 1 MB\n");
        return;
    }
    if (megabytes > MAX_HASH_MEGABYTES)
        megabytes = MAX_HASH_MEGABYTES;

    const int mainEntries = MainHashEntries(megabytes);
    HashEntry *table = (HashEntry *)calloc((size_t)mainEntries, sizeof(HashEntry));
    if (!table || !AllocatePawnHash(PawnHashEntries(megabytes))) {
        free(table);
        Print(console.protocol == PROTOCOL_UCI ? "info string Not enough memory for %d MB of hash\n"
                          : "Not enough memory for %d MB of hash\n",
              megabytes);
        return;
    }
    free(mainHash.entries);
    mainHash.entries = table;
    mainHash.size = mainEntries;
    PreferHugePages(mainHash.entries, sizeof(HashEntry) * (size_t)mainHash.size);
    if (console.protocol != PROTOCOL_UCI)
        PrintSizes();
}

// The entry at the key's slot when its check matches the key, else none.
HashEntry *ProbeHash(uint64_t key)
{
    return ProbeSlot(HashSlot(key), key);
}

// Writes a node's result, keeping a deeper entry of the current generation.
void StoreHash(const Position *position, Move move, int depth, int score, int bound, int flags,
               int ply)
{
    StoreInSlot(HashSlot(position->key), position->key, move, depth, score, bound, flags, ply);
}

// StoreHash's rule, at the slot of the key.
void StoreInSlot(HashEntry *entry, uint64_t key, Move move, int depth, int score, int bound,
                 int flags, int ply)
{
    // Step 1. A deeper result of this generation is worth more.
    if (entry->age == mainHash.age && entry->depth > (uint16_t)depth)
        return;

    // Step 2. Draws and other zero results are never stored.
    if (score == 0)
        return;

    // Step 3. Mate scores and the tables' wins are held as distances from this node.
    if (score > TB_WIN_THRESHOLD)
        score += ply;
    else if (score < -TB_WIN_THRESHOLD)
        score -= ply;

    // Step 4. Overwrite the slot.
    entry->age = mainHash.age;
    entry->depth = (uint16_t)depth;
    entry->score = score;
    entry->flags = (uint8_t)flags;
    entry->keyLow = (uint32_t)key;
    entry->move = move;
    entry->bound = (uint8_t)bound;
}

// The cut-off rule. A stored mate score counts from the node that stored it:
// every bound is turned back into a distance from the root before it is
// compared, or a longer mate stored as a bound would cut off as a short one.
int HashCutoff(const HashEntry *entry, int alpha, int beta, int depth, int ply, int *score)
{
    if (!entry || entry->depth < depth)
        return 0;
    int s = entry->score;
    if (s > TB_WIN_THRESHOLD)
        s -= ply;
    else if (s < -TB_WIN_THRESHOLD)
        s += ply;
    switch (entry->bound) {
    case BOUND_EXACT:
        *score = s;
        return 1;
    case BOUND_UPPER:
        if (s <= alpha) {
            *score = alpha;
            return 1;
        }
        return 0;
    case BOUND_LOWER:
        if (s >= beta) {
            *score = beta;
            return 1;
        }
        return 0;
    }
    return 0;
}
