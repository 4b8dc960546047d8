// The platform layer of the fuzz targets: standard input is a buffer in memory, standard output
// is not a terminal, and the clock advances a fixed step at every reading, so searches end fast.
#include "fuzz/platform_memory.h"

#include <cstring>

#include "platform/platform.h"

void (*memoryReadHook)();
int memoryClockStep = 16;

static const char *inputData;
static long inputSize;
static long inputOffset;
static long long fakeClock;

// Points the input at a new buffer and restarts the clock.
void SetMemoryInput(const char *data, long size)
{
    inputData = data;
    inputSize = size;
    inputOffset = 0;
    fakeClock = 0;
}

// Nothing to set up in memory.
void PlatformInit() {}

// Memory is never a terminal.
int PlatformStdinIsTerminal()
{
    return 0;
}

// Output goes wherever the harness sends it, never to a terminal.
int PlatformStdoutIsTerminal()
{
    return 0;
}

// Bytes are waiting, or the end of input is: a read never blocks here.
int PlatformInputWaiting()
{
    return 1;
}

// Hands over the next line (or what fits of it), as a pipe written line by line would; 0 at the
// end.
long PlatformReadInput(char *buffer, long size)
{
    if (memoryReadHook)
        memoryReadHook();
    long left = inputSize - inputOffset;
    if (left <= 0 || size <= 0)
        return 0;
    const char *start = inputData + inputOffset;
    const char *newline = (const char *)memchr(start, '\n', (size_t)left);
    long length = newline ? (long)(newline - start) + 1 : left;
    if (length > size)
        length = size;
    memcpy(buffer, start, (size_t)length);
    inputOffset += length;
    return length;
}

// The fake clock: a fixed step per reading; it stays far below the int range for any one input.
int PlatformMilliseconds()
{
    fakeClock += memoryClockStep;
    if (fakeClock > 1000000000)
        fakeClock = 1000000000;
    return (int)fakeClock;
}

// No terminal, no highlighting.
void PlatformSetBright(int) {}
