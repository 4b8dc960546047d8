// The bench: a fixed search of fixed positions whose node count is the engine's behaviour
// signature, and its speed.
#pragma once

const int BENCH_DEFAULT_DEPTH = 8;

// Set while the bench runs: the search's poll then leaves the input alone, so that typed lines
// (or the end of input) neither stop a search nor get lost.
extern int benchRunning;

// "list" prints the positions, one FEN a line; a depth (default BENCH_DEFAULT_DEPTH) searches
// them. words holds what follows the word "bench". 0 after a usage error, printed.
int RunBench(const char *const *words, int count);
// "bench [DEPTH | list]" at the prompt.
void BenchCommand(const char *line);
