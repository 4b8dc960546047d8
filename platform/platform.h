// The few operating-system services the engine needs.
#pragma once

void PlatformInit();                 // clock origin; SIGINT ignored when input is no terminal
int PlatformStdinIsTerminal();
int PlatformStdoutIsTerminal();
int PlatformInputWaiting();          // bytes (or end of input) waiting on fd 0; never blocks
long PlatformReadInput(char *buffer, long size);  // blocking read; 0 at end of input
int PlatformMilliseconds();          // monotonic wall clock since PlatformInit
void PlatformSetBright(int on);      // bright or normal text when stdout is a terminal
