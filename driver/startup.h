// The start-up of every program built from the engine: the engine itself, the tests, the bench
// and the fuzzers.
#pragma once

// Builds the tables every part of the engine reads, once, before the first position is set up.
// The hash tables' sizes are printed unless the protocol is already UCI.
void StartUp();
