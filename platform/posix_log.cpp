// The log file on POSIX systems, the WebAssembly build's host files among them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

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
