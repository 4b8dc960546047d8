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
