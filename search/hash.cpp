// Placeholder until this module is written.
#include "search/hash.h"
HashEntry *TransTable;
int32_t hashSize;
uint8_t hashAge;
void AllocateHash() {}
void ResizeHash(int) {}
HashEntry *ProbeHash(uint64_t) { return 0; }
void StoreHash(const Position *, Move, int, int, int, int, int) {}
int HashCutoff(const HashEntry *, int, int, int, int, int *) { return 0; }
