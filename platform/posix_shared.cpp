// The POSIX services the native and the WebAssembly build share (the latter on its host's
// files): bright text on standard output, the log, and the book's reads at an offset.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

// Bright or normal text by ANSI codes, only on a terminal so that no pipe or log sees them.
void PlatformSetBright(int on)
{
    if (!PlatformStdoutIsTerminal())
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
    // Asked first as well: the WebAssembly build's host files take no O_NONBLOCK.
    struct stat before;
    if (stat(name, &before) == 0 && !S_ISREG(before.st_mode))
        return nullptr;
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
