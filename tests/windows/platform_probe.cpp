// Drives the Windows platform layer alone, for the wine test runner.
//
//   platform_probe read SIZE   reads all input in reads of SIZE bytes; prints
//                              every read as [escaped bytes], then "end"
//   platform_probe classify    prints the terminal flags of input and output
//   platform_probe poll MS     reports whether input waits, every 10 ms for
//                              MS ms, then reads once and reports it again
//   platform_probe clock MS    sleeps MS ms and prints the clock difference
//   platform_probe bright      switches highlighting on and off around "x"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "platform/platform.h"

// Prints the bytes with line ends and control characters escaped.
static void PrintEscaped(const char *bytes, long length)
{
    putchar('[');
    for (long i = 0; i < length; i++) {
        unsigned char c = (unsigned char)bytes[i];
        if (c == '\r')
            fputs("\\r", stdout);
        else if (c == '\n')
            fputs("\\n", stdout);
        else if (c == '\\')
            fputs("\\\\", stdout);
        else if (c < 32 || c > 126)
            printf("\\x%02x", c);
        else
            putchar(c);
    }
    puts("]");
}

// Reads the whole input in reads of the given size.
static int ProbeRead(long size)
{
    static char buffer[65536];
    if (size < 1 || size > (long)sizeof buffer)
        return 2;
    for (;;) {
        long got = PlatformReadInput(buffer, size);
        if (got == 0)
            break;
        if (got < 0 || got > size) {
            printf("bad length %ld\n", got);
            return 1;
        }
        PrintEscaped(buffer, got);
    }
    puts("end");
    return 0;
}

// Polls the input for a while, then reads once and polls again.
static int ProbePoll(int milliseconds)
{
    int start = PlatformMilliseconds();
    int first = -1;
    while (PlatformMilliseconds() - start < milliseconds) {
        if (PlatformInputWaiting()) {
            first = PlatformMilliseconds() - start;
            break;
        }
        Sleep(10);
    }
    if (first < 0) {
        puts("no input");
        return 0;
    }
    // Asked again: the poll must not have consumed anything.
    printf("waiting %d\n", PlatformInputWaiting());
    char buffer[4096];
    long got = PlatformReadInput(buffer, sizeof buffer);
    PrintEscaped(buffer, got);
    Sleep(100);
    printf("after read %d\n", PlatformInputWaiting());
    return 0;
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    PlatformInit();
    const char *what = argc > 1 ? argv[1] : "";
    long value = argc > 2 ? strtol(argv[2], NULL, 10) : 0;
    if (!strcmp(what, "read"))
        return ProbeRead(value);
    if (!strcmp(what, "classify")) {
        printf("stdin %d stdout %d\n", PlatformStdinIsTerminal(), PlatformStdoutIsTerminal());
        return 0;
    }
    if (!strcmp(what, "poll"))
        return ProbePoll((int)value);
    if (!strcmp(what, "clock")) {
        int before = PlatformMilliseconds();
        Sleep((DWORD)value);
        int after = PlatformMilliseconds();
        printf("start %d elapsed %d\n", before, after - before);
        return 0;
    }
    if (!strcmp(what, "bright")) {
        PlatformSetBright(1);
        fputs("x", stdout);
        PlatformSetBright(0);
        puts("");
        return 0;
    }
    return 2;
}
