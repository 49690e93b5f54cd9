// Every file the program reads is opened here: without blocking first
// (O_NONBLOCK), then checked to be a regular file before a byte is read.
#include "scene/regular_file.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static const char *KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

FILE *OpenRegularFile(const char *name, const char *mode, char *reason, size_t reasonSize)
{
    char unused[1];
    if (!reason) {
        reason = unused;
        reasonSize = sizeof unused;
    }
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        snprintf(reason, reasonSize, "cannot be opened: %s", strerror(errno));
        return nullptr;
    }
    struct stat entry;
    if (fstat(fd, &entry) != 0) {
        int savedErrno = errno;
        close(fd);
        snprintf(reason, reasonSize, "cannot be opened: %s", strerror(savedErrno));
        errno = savedErrno;
        return nullptr;
    }
    if (!S_ISREG(entry.st_mode)) {
        close(fd);
        snprintf(reason, reasonSize, "is %s, not a regular file", KindOf(entry.st_mode));
        errno = EINVAL;
        return nullptr;
    }
    // Reads of a regular file never wait anyway; the flag is taken off so
    // that nothing below has to know about it.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *file = fdopen(fd, mode);
    if (!file) {
        int savedErrno = errno;
        close(fd);
        snprintf(reason, reasonSize, "cannot be opened: %s", strerror(savedErrno));
        errno = savedErrno;
    }
    return file;
}
