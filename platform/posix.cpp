// The operating-system services on Linux and other POSIX systems.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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

// Bright or normal text by ANSI codes, only on a terminal so that no pipe or log sees them.
void PlatformSetBright(int on)
{
    if (!isatty(1))
        return;
    static const char BRIGHT[] = "\033[1;37m";
    static const char NORMAL[] = "\033[0m";
    const char *code = on ? BRIGHT : NORMAL;
    size_t length = on ? sizeof BRIGHT - 1 : sizeof NORMAL - 1;
    while (length > 0) {
        ssize_t written = write(1, code, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        code += written;
        length -= (size_t)written;
    }
}

// O_NONBLOCK keeps a named pipe without a reader from holding the open for ever; what is no
// regular file is then closed again.
FILE *PlatformOpenLog(const char *name)
{
    int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *file = fdopen(fd, "a");
    if (!file)
        close(fd);
    return file;
}

long long PlatformFileSize(FILE *file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return (long long)info.st_size;
}

// pread leaves the stream's own position alone, and a book is read a few entries at a time.
int PlatformReadAt(FILE *file, long long offset, void *buffer, size_t size)
{
    return pread(fileno(file), buffer, size, (off_t)offset) == (ssize_t)size;
}
