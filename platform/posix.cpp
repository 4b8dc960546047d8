// The operating-system services on Linux and other POSIX systems.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "platform/platform.h"

static long long clockOrigin = -1;

// Milliseconds of the monotonic clock since an arbitrary fixed point.
static long long MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Sets the clock origin and the signal dispositions a front end relies on.
void PlatformInit()
{
    clockOrigin = MonotonicMilliseconds();
    // xboard on Linux sends SIGINT to its engines; a pipe-fed engine must survive it.
    if (!isatty(0))
        signal(SIGINT, SIG_IGN);
    // A front end that has gone away must not kill the engine in the middle of a write.
    signal(SIGPIPE, SIG_IGN);
}

// 1 when standard input is a terminal.
int PlatformStdinIsTerminal()
{
    return isatty(0) ? 1 : 0;
}

// 1 when standard output is a terminal.
int PlatformStdoutIsTerminal()
{
    return isatty(1) ? 1 : 0;
}

// 1 when reading fd 0 would not block: bytes wait, or the writer has hung up.
int PlatformInputWaiting()
{
    pollfd query;
    query.fd = 0;
    query.events = POLLIN;
    query.revents = 0;
    int ready = poll(&query, 1, 0);
    if (ready < 0)
        return errno == EINTR ? 0 : 1; // a failed query means: go and read
    if (ready == 0)
        return 0;
    return (query.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ? 1 : 0;
}

// Reads what fd 0 holds, waiting for at least one byte; 0 at the end of input or on an error.
long PlatformReadInput(char *buffer, long size)
{
    for (;;) {
        ssize_t got = read(0, buffer, (size_t)size);
        if (got >= 0)
            return (long)got;
        if (errno != EINTR)
            return 0;
    }
}

// Milliseconds since PlatformInit (since the first call when that has not run).
int PlatformMilliseconds()
{
    if (clockOrigin < 0)
        clockOrigin = MonotonicMilliseconds();
    return (int)(MonotonicMilliseconds() - clockOrigin);
}
