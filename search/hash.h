// The main hash (transposition table) and the sizing of both hash tables.
#pragma once
#include "board/position.h"

enum { BOUND_UPPER = 16, BOUND_LOWER = 32, BOUND_EXACT = 64 };
enum { FLAG_SINGLE_REPLY = 1, FLAG_MATE_THREAT = 2 };

// Sixteen bytes, so that four entries fill a cache line and none straddles
// two: a probe is nearly always a miss, and it then costs one line, not two.
// Stored scores stay within the full window (and the mate scores), far inside
// 24 bits.
struct HashEntry {
    uint32_t keyLow;
    Move move;
    int32_t score : 24;
    int32_t bound : 8;
    uint16_t depth;
    uint8_t age;
    uint8_t flags;
};

// Larger sizes are cut to this one, whose entry count still fits in 32 bits; a
// WebAssembly module has 2 GB of memory at most.
#ifdef __EMSCRIPTEN__
const int MAX_HASH_MEGABYTES = 2048;
#else
const int MAX_HASH_MEGABYTES = 32768;
#endif

// The main hash: its entries, their number, and the generation of the
// current search.
struct MainHash {
    HashEntry *entries;
    int32_t size;
    uint8_t age;
};
extern MainHash mainHash;

void AllocateHash();
// Empties both tables and starts the generations afresh; the sizes stay.
void ClearHashTables();
// Entry counts of the sizing rule for a total size in megabytes.
int MainHashEntries(int megabytes);
int PawnHashEntries(int megabytes);
// Sizes below 1 MB and failed allocations keep the current tables.
void ResizeHash(int megabytes);
HashEntry *ProbeHash(uint64_t key);
void StoreHash(const Position *position, Move move, int depth, int score, int bound, int flags,
               int ply);

// The slot of a key, for a node that probes and stores it: the division is
// done once.
inline HashEntry *HashSlot(uint64_t key)
{
    return &mainHash.entries[key % (uint64_t)mainHash.size];
}
// ProbeHash and StoreHash at the key's slot found already.
inline HashEntry *ProbeSlot(HashEntry *slot, uint64_t key)
{
    return slot->keyLow == (uint32_t)key ? slot : 0;
}
void StoreInSlot(HashEntry *slot, uint64_t key, Move move, int depth, int score, int bound,
                 int flags, int ply);

// The cut-off rule: 1 and the score to return when the entry decides the node.
int HashCutoff(const HashEntry *entry, int alpha, int beta, int depth, int ply, int *score);
