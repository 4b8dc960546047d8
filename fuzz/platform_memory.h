// An in-memory platform layer for the fuzz targets: input from a buffer, a fast fake clock.
#pragma once

// Input is taken from this buffer (not copied: it must outlive the run) one line per read.
void SetMemoryInput(const char *data, long size);
// Called before each read of input, so that a harness can cap the settings of the last line.
extern void (*memoryReadHook)();
// Milliseconds the fake clock advances on every reading.
extern int memoryClockStep;
