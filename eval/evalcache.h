// The full evaluations of recent positions, by key.
#pragma once
#include "board/position.h"

// About a third of the positions the quiescence search evaluates in full were
// evaluated before, reached by another order of the same moves. An entry holds
// the upper 48 bits of the position's cache key and the score in the low 16:
// the index supplies the low 16 bits of the key, so all 64 are compared.
const int EVAL_CACHE_BITS = 16;
const int EVAL_CACHE_ENTRIES = 1 << EVAL_CACHE_BITS;

struct EvalCache {
    uint64_t entries[EVAL_CACHE_ENTRIES];
};
extern EvalCache evalCache;

// The board key with what else the evaluation reads: the side to move (the key
// counts changes of side since set-up instead), the castling byte and whether
// the game is past its sixteenth ply. The evaluation reads nothing else that
// changes, so an entry never goes stale and the table is never cleared.
static inline uint64_t EvalCacheKey(const Position *position)
{
    const uint64_t extra =
        position->castling | (uint64_t)position->side << 8 | (uint64_t)(position->ply >= 16) << 9;
    return position->key ^ extra * 0x9E3779B97F4A7C15ULL;
}

static inline uint64_t &EvalCacheEntry(uint64_t cacheKey)
{
    return evalCache.entries[cacheKey & (EVAL_CACHE_ENTRIES - 1)];
}

// 1 and the score when the entry holds this key.
static inline int ProbeEvalCache(uint64_t cacheKey, int *score)
{
    const uint64_t entry = EvalCacheEntry(cacheKey);
    if ((entry ^ cacheKey) >> 16)
        return 0;
    *score = (int16_t)(entry & 0xFFFF);
    return 1;
}

// Scores beyond 16 bits are not kept.
static inline void StoreEvalCache(uint64_t cacheKey, int score)
{
    if (score >= INT16_MIN && score <= INT16_MAX)
        EvalCacheEntry(cacheKey) = (cacheKey & ~0xFFFFULL) | (uint16_t)score;
}
