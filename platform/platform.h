// The few operating-system services the engine needs.
#pragma once
#include <cstdio>

void PlatformInit();                 // clock origin; SIGINT ignored when input is no terminal
int PlatformStdinIsTerminal();
int PlatformStdoutIsTerminal();
int PlatformInputWaiting();          // bytes (or end of input) waiting on fd 0; never blocks
long PlatformReadInput(char *buffer, long size);  // blocking read; 0 at end of input
int PlatformMilliseconds();          // monotonic wall clock since PlatformInit
void PlatformSetBright(int on);      // bright or normal text when stdout is a terminal
// Opens the file for appending, without waiting; none unless it is a regular file (or a link
// to one), so that a named pipe or a device never holds up the start.
FILE *PlatformOpenLog(const char *name);
// The size of an open file, or -1 when it is no regular file (a folder, a pipe).
long long PlatformFileSize(FILE *file);
// Reads size bytes from the offset on; 1 when all were read.
int PlatformReadAt(FILE *file, long long offset, void *buffer, size_t size);
