// Operating-system services on Windows: the console, pipes and the clock.
#include "platform/platform.h"

#include <conio.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

static HANDLE inputHandle = INVALID_HANDLE_VALUE;
static HANDLE outputHandle = INVALID_HANDLE_VALUE;
static int stdinIsConsole;
static int stdoutIsConsole;
static LARGE_INTEGER clockFrequency;
static LARGE_INTEGER clockOrigin;

// A carriage return that ended the last read, held back until we know whether
// a line feed follows it (CR LF is delivered as LF, like a text-mode read).
static int heldReturn;

// Fetches the standard handles once, classifies them and starts the clock.
void PlatformInit()
{
    DWORD mode;
    inputHandle = GetStdHandle(STD_INPUT_HANDLE);
    outputHandle = GetStdHandle(STD_OUTPUT_HANDLE);
    stdinIsConsole = GetConsoleMode(inputHandle, &mode) ? 1 : 0;
    stdoutIsConsole = GetConsoleMode(outputHandle, &mode) ? 1 : 0;
    // A front end that interrupts its process group must not end the engine.
    if (!stdinIsConsole)
        signal(SIGINT, SIG_IGN);
    QueryPerformanceFrequency(&clockFrequency);
    QueryPerformanceCounter(&clockOrigin);
}

// Whether standard input is a console (else a pipe or a redirected file).
int PlatformStdinIsTerminal()
{
    return stdinIsConsole;
}

// Whether standard output is a console.
int PlatformStdoutIsTerminal()
{
    return stdoutIsConsole;
}

// Whether input waits, without consuming it; a failed pipe query counts as input.
int PlatformInputWaiting()
{
    if (heldReturn)
        return 1;
    if (stdinIsConsole)
        return _kbhit() ? 1 : 0;
    DWORD waiting = 0;
    // Fails on a redirected disk file or a closed pipe: the read then finds
    // the next line or the end of input at once.
    if (!PeekNamedPipe(inputHandle, NULL, 0, NULL, &waiting, NULL))
        return 1;
    return waiting > 0 ? 1 : 0;
}

// Reads what the handle delivers, blocking; 0 at the end of input or on an error.
static long ReadHandle(char *buffer, long size)
{
    DWORD got = 0;
    if (size <= 0)
        return 0;
    // A message-mode pipe reports a message longer than the buffer as an
    // error, with the first part read; the rest comes with the next read.
    if (!ReadFile(inputHandle, buffer, (DWORD)size, &got, NULL) &&
        GetLastError() != ERROR_MORE_DATA)
        return 0;
    // A line that begins with Ctrl-Z is the end of input typed at a console.
    if (stdinIsConsole && got > 0 && buffer[0] == 0x1A)
        return 0;
    return (long)got;
}

// Blocking read of the next bytes of input, CR LF turned into LF; 0 at the end.
long PlatformReadInput(char *buffer, long size)
{
    if (size <= 0)
        return 0;
    long length = 0;
    if (heldReturn)
        buffer[length++] = '\r';
    heldReturn = 0;
    // A buffer of one byte has no room to look past a return; it gets it as is.
    while (length < size) {
        long got = ReadHandle(buffer + length, size - length);
        // Step 1. At the end of input a held return is delivered as it is.
        if (got == 0)
            return length;
        // Step 2. Drop every return that a line feed follows. What the buffer
        // held before the read is at most one held return, so nothing is
        // collapsed twice.
        long total = length + got;
        long out = 0;
        for (long i = 0; i < total; i++) {
            if (buffer[i] == '\r' && i + 1 < total && buffer[i + 1] == '\n')
                continue;
            buffer[out++] = buffer[i];
        }
        // Step 3. Hold back a final return: its line feed may come with the
        // next read.
        if (out > 0 && buffer[out - 1] == '\r') {
            heldReturn = 1;
            out--;
        }
        if (out > 0)
            return out;
        // Only a return arrived; it completes no line, so read on.
        buffer[0] = '\r';
        length = 1;
        heldReturn = 0;
    }
    return length;
}

// Milliseconds since PlatformInit, from the performance counter.
int PlatformMilliseconds()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    long long ticks = now.QuadPart - clockOrigin.QuadPart;
    long long frequency = clockFrequency.QuadPart > 0 ? clockFrequency.QuadPart : 1;
    // Split to keep ticks * 1000 from overflowing in long runs.
    long long ms = ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
    return (int)ms;
}

// Bright white (0x0F) or normal white (0x07) text, at a console only.
void PlatformSetBright(int on)
{
    if (!stdoutIsConsole)
        return;
    SetConsoleTextAttribute(outputHandle, on ? 0x0F : 0x07);
}

// A name in the current directory is a disk file on Windows: pipes live under \\.\pipe\.
FILE *PlatformOpenLog(const char *name)
{
    return fopen(name, "a");
}

long long PlatformFileSize(FILE *file)
{
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0 || !(info.st_mode & _S_IFREG))
        return -1;
    return (long long)info.st_size;
}

int PlatformReadAt(FILE *file, long long offset, void *buffer, size_t size)
{
    return _fseeki64(file, offset, SEEK_SET) == 0 && fread(buffer, 1, size, file) == size;
}
