// The bench's fixed positions, as FEN.
#pragma once

extern const char *const BENCH_POSITIONS[];
extern const int BENCH_POSITION_COUNT;
