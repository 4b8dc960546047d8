// The main hash: sizing, the replacement rule, mate scores and the cut-off rule.
#include <gtest/gtest.h>

#include <climits>

#include "board/position.h"
#include "eval/pawns.h"
#include "io/console.h"
#include "search/hash.h"

namespace
{

// A scratch position whose key is all that the hash functions read.
struct KeyedPosition {
    Position *position;
    explicit KeyedPosition(uint64_t key) : position(NewPosition()) { position->key = key; }
    ~KeyedPosition() { FreePosition(position); }
};

// Restores the start-up sizes after a test that resizes.
struct DefaultSizes {
    ~DefaultSizes() { ResizeHash(32); }
};

const Move E2E4 = 0xD24200;
const Move G1F3 = 0xEB4400;

// A key whose slot is index; multiple varies the rest of the key.
uint64_t KeyAt(uint32_t index, uint64_t multiple)
{
    return index + (uint64_t)mainHash.size * multiple;
}

TEST(HashSizing, TableOfSizes)
{
    DefaultSizes restore;
    struct {
        int megabytes;
        int main;
        int pawn;
    } cases[] = {
        {1, 41506, 312},
        {32, 1328196, 9986},
        {64, 2656392, 19972},
        {1024, 42502280, 319566},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MainHashEntries(c.megabytes), c.main) << c.megabytes;
        EXPECT_EQ(PawnHashEntries(c.megabytes), c.pawn) << c.megabytes;
        ResizeHash(c.megabytes);
        EXPECT_EQ(mainHash.size, c.main) << c.megabytes;
        EXPECT_EQ(pawnHash.size, c.pawn) << c.megabytes;
        // Both tables come back fresh: empty main entries, pawn entry 0 locked.
        EXPECT_EQ(mainHash.entries[mainHash.size - 1].bound, 0);
        EXPECT_EQ(pawnHash.entries[0].lock, 1u);
        EXPECT_EQ(pawnHash.entries[pawnHash.size - 1].lock, 0u);
    }
}

TEST(HashSizing, RefusedSizesKeepTheTables)
{
    DefaultSizes restore;
    ResizeHash(2);
    const HashEntry *main = mainHash.entries;
    const PawnHashEntry *pawn = pawnHash.entries;
    for (int megabytes : {0, -1, -1024, INT_MIN}) {
        ResizeHash(megabytes);
        EXPECT_EQ(mainHash.entries, main) << megabytes;
        EXPECT_EQ(pawnHash.entries, pawn) << megabytes;
        EXPECT_EQ(mainHash.size, MainHashEntries(2)) << megabytes;
        EXPECT_EQ(pawnHash.size, PawnHashEntries(2)) << megabytes;
    }
    // A pawn table of no entries cannot be indexed and is refused too.
    EXPECT_EQ(AllocatePawnHash(0), 0);
    EXPECT_EQ(AllocatePawnHash(-5), 0);
    EXPECT_EQ(pawnHash.entries, pawn);
}

TEST(HashSizing, LargestSizeStillCountsInThirtyTwoBits)
{
    const int main = MainHashEntries(MAX_HASH_MEGABYTES);
    EXPECT_GT(main, 0);
    EXPECT_LE((double)main * 24, (double)MAX_HASH_MEGABYTES * 1048576);
    EXPECT_GT(PawnHashEntries(MAX_HASH_MEGABYTES), 0);
    // The cap is the largest power of two whose count fits.
    EXPECT_GT(0.95 * (2.0 * MAX_HASH_MEGABYTES) * 1048576 / 24, (double)INT_MAX);
}

TEST(HashStore, ReplacementByAgeAndDepth)
{
    const uint64_t key = KeyAt(1000, 0x12345678);
    KeyedPosition p(key);
    mainHash.age = 7;
    StoreHash(p.position, E2E4, 48, 25, BOUND_EXACT, 0, 2);
    HashEntry *entry = ProbeHash(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->move, E2E4);
    EXPECT_EQ(entry->depth, 48);
    EXPECT_EQ(entry->age, 7);

    // Same generation: a shallower store is ignored, an equal depth overwrites.
    StoreHash(p.position, G1F3, 32, 30, BOUND_LOWER, 0, 2);
    EXPECT_EQ(entry->move, E2E4);
    EXPECT_EQ(entry->score, 25);
    StoreHash(p.position, G1F3, 48, 30, BOUND_LOWER, FLAG_MATE_THREAT, 2);
    EXPECT_EQ(entry->move, G1F3);
    EXPECT_EQ(entry->score, 30);
    EXPECT_EQ(entry->bound, BOUND_LOWER);
    EXPECT_EQ(entry->flags, FLAG_MATE_THREAT);

    // Another generation: always replaced, even by a shallower search, and by
    // another position sharing the slot.
    mainHash.age = 8;
    const uint64_t other = KeyAt(1000, 0x0BADF00D);
    KeyedPosition q(other);
    StoreHash(q.position, E2E4, 16, -40, BOUND_UPPER, 0, 2);
    EXPECT_EQ(ProbeHash(key), nullptr);
    ASSERT_EQ(ProbeHash(other), entry);
    EXPECT_EQ(entry->depth, 16);
    EXPECT_EQ(entry->score, -40);
    EXPECT_EQ(entry->age, 8);
}

TEST(HashStore, ZeroScoreIsNeverStored)
{
    const uint64_t key = KeyAt(2000, 0xCAFE0001);
    KeyedPosition p(key);
    mainHash.age = 3;
    StoreHash(p.position, E2E4, 32, 15, BOUND_EXACT, 0, 0);
    mainHash.age = 4;
    StoreHash(p.position, G1F3, 64, 0, BOUND_EXACT, 0, 0);
    const HashEntry *entry = ProbeHash(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->move, E2E4);
    EXPECT_EQ(entry->score, 15);
    EXPECT_EQ(entry->age, 3);
}

TEST(HashStore, MateAndTableScoresRoundTrip)
{
    struct {
        int score, storePly, held, probePly, read;
    } cases[] = {
        {32760, 5, 32765, 3, 32762},
        {-32760, 5, -32765, 3, -32762},
        {32588, 5, 32588, 3, 32588}, // the threshold of the tables' wins is none itself
        {32650, 5, 32655, 3, 32652}, // a win of the tables, held like a mate
        {-32600, 2, -32602, 7, -32595},
        {32718, 5, 32723, 3, 32720},
        {-32718, 4, -32722, 0, -32722}, // read at the root
        {500, 9, 500, 1, 500},
        // Scores as far out as the full window's bounds need more than 16 bits.
        {49990, 3, 49993, 3, 49990},
        {-50000, 2, -50002, 0, -50002},
    };
    mainHash.age = 11;
    for (const auto &c : cases) {
        const uint64_t key = KeyAt(3000, 0xABC00000u + (uint32_t)c.held);
        KeyedPosition p(key);
        mainHash.entries[3000] = HashEntry();
        StoreHash(p.position, E2E4, 32, c.score, BOUND_EXACT, 0, c.storePly);
        const HashEntry *entry = ProbeHash(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->score, c.held) << c.score;
        int score = 0;
        EXPECT_EQ(HashCutoff(entry, -50000, 50000, 32, c.probePly, &score), 1);
        EXPECT_EQ(score, c.read) << c.score;
    }
}

TEST(HashProbe, CutoffRule)
{
    struct {
        int bound, stored, alpha, beta, entryDepth, depth, ply, cuts, result;
    } cases[] = {
        // Mate bounds are read at the probing ply as exact entries are: -32765
        // stored is -32762 at ply 3, a mate a ply further off than it seems.
        {BOUND_UPPER, -32765, -32763, 0, 32, 32, 3, 0, 0},
        {BOUND_UPPER, -32765, -32762, 0, 32, 32, 3, 1, -32762},
        {BOUND_UPPER, 10, 10, 50, 32, 32, 0, 1, 10},
        {BOUND_UPPER, 11, 10, 50, 32, 32, 0, 0, 0},
        {BOUND_LOWER, 32765, -100, 32763, 32, 32, 3, 0, 0},
        {BOUND_LOWER, 32765, -100, 32762, 32, 32, 3, 1, 32762},
        {BOUND_LOWER, 50, 10, 50, 32, 32, 0, 1, 50},
        {BOUND_LOWER, 49, 10, 50, 32, 32, 0, 0, 0},
        {BOUND_EXACT, 20, 30, 40, 32, 32, 0, 1, 20}, // exact is returned even outside the window
        {BOUND_EXACT, 20, 0, 40, 31, 32, 0, 0, 0},   // too shallow
        {BOUND_EXACT, 20, 0, 40, 48, 32, 0, 1, 20},  // deeper is fine
        {0, 20, 0, 40, 48, 32, 0, 0, 0},             // an empty entry decides nothing
    };
    for (const auto &c : cases) {
        HashEntry entry = HashEntry();
        entry.bound = (uint8_t)c.bound;
        entry.score = c.stored;
        entry.depth = (uint16_t)c.entryDepth;
        int score = 0;
        EXPECT_EQ(HashCutoff(&entry, c.alpha, c.beta, c.depth, c.ply, &score), c.cuts)
            << c.bound << " " << c.stored;
        if (c.cuts) {
            EXPECT_EQ(score, c.result) << c.bound << " " << c.stored;
        }
    }
    int score = 0;
    EXPECT_EQ(HashCutoff(nullptr, 0, 1, 0, 0, &score), 0);
}

TEST(HashProbe, ShallowEntryStillGivesItsMove)
{
    const uint64_t key = KeyAt(4000, 0x600D600D);
    KeyedPosition p(key);
    mainHash.age = 20;
    StoreHash(p.position, G1F3, 16, 35, BOUND_LOWER, FLAG_SINGLE_REPLY, 1);
    const HashEntry *entry = ProbeHash(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->move, G1F3);
    EXPECT_EQ(entry->flags, FLAG_SINGLE_REPLY);
    int score = 0;
    EXPECT_EQ(HashCutoff(entry, 0, 30, 64, 1, &score), 0);
}

TEST(HashProbe, KeyCheckIsTheLowHalf)
{
    const uint64_t key = KeyAt(5000, 0x5EED1234);
    KeyedPosition p(key);
    mainHash.age = 30;
    StoreHash(p.position, E2E4, 32, 70, BOUND_EXACT, 0, 0);
    EXPECT_NE(ProbeHash(key), nullptr);
    EXPECT_EQ(ProbeHash(key ^ 1), nullptr);
    // Same slot, same low half: accepted as a hit (the cost of a 32-bit check).
    const uint64_t twin = key + ((uint64_t)mainHash.size << 32);
    EXPECT_EQ(ProbeHash(twin), ProbeHash(key));
    // A fresh slot matches a key whose low half is 0, and decides nothing.
    const uint64_t zeroLow = (uint64_t)0x9E3779B9 << 32;
    mainHash.entries[zeroLow % (uint64_t)mainHash.size] = HashEntry();
    const HashEntry *empty = ProbeHash(zeroLow);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->move, 0u);
    int score = 0;
    EXPECT_EQ(HashCutoff(empty, -50000, 50000, 0, 0, &score), 0);
}

TEST(HashStore, AgeWrapsAfter256Generations)
{
    const uint64_t key = KeyAt(7000, 0x77777777);
    KeyedPosition p(key);
    mainHash.age = 250;
    StoreHash(p.position, E2E4, 64, 12, BOUND_EXACT, 0, 0);
    for (int call = 0; call < 256; call++)
        mainHash.age++;
    EXPECT_EQ(mainHash.age, 250);
    // The old entry counts as current again, so the shallower store is refused.
    StoreHash(p.position, G1F3, 32, 13, BOUND_EXACT, 0, 0);
    EXPECT_EQ(ProbeHash(key)->move, E2E4);
    mainHash.age++;
    StoreHash(p.position, G1F3, 32, 13, BOUND_EXACT, 0, 0);
    EXPECT_EQ(ProbeHash(key)->move, G1F3);
}

} // namespace
