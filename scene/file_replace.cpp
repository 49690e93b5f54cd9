// A file is replaced by writing its new contents beside it and renaming
// them into place: a full disk, a size limit or a crash in the middle
// leaves the old file whole.
#include "scene/file_replace.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    FolderNameSize = 4096,
    TemporaryNameSize = FolderNameSize + 64,
    TemporaryTries = 100,
    MaxLinkHops = 40,   // as many links as the system follows in one path
    NewFileMode = 0666  // narrowed by the umask, as any new file
};

// Counts temporary names within the process; lives to exit.
static unsigned TemporaryCounter;

static void SetReason(char *reason, size_t reasonSize, const char *what)
{
    snprintf(reason, reasonSize, "%s: %s", what, strerror(errno));
}

// The folder part of name, with its final slash; "" for the current one.
static bool FolderOf(const char *name, char *folder, size_t folderSize)
{
    const char *slash = strrchr(name, '/');
    size_t length = slash ? (size_t)(slash - name) + 1 : 0;
    if (length >= folderSize)
        return false;
    memcpy(folder, name, length);
    folder[length] = 0;
    return true;
}

// A scene kept behind a symbolic link is written where the link points,
// so that the link stays a link. Follows a chain of links, a relative one
// from the folder of the link; a name that is no link (or not there yet)
// is its own target.
static bool FollowLinks(const char *name, char *target, size_t targetSize)
{
    int written = snprintf(target, targetSize, "%s", name);
    for (int hop = 0; hop < MaxLinkHops; hop++) {
        if (written < 0 || (size_t)written >= targetSize) {
            errno = ENAMETOOLONG;
            return false;
        }
        struct stat entry;
        if (lstat(target, &entry) != 0 || !S_ISLNK(entry.st_mode))
            return true;
        char link[FolderNameSize];
        ssize_t length = readlink(target, link, sizeof link);
        if (length < 0)
            return false;
        if ((size_t)length >= sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        link[length] = 0;
        char folder[FolderNameSize] = "";
        if (link[0] != '/' && !FolderOf(target, folder, sizeof folder)) {
            errno = ENAMETOOLONG;
            return false;
        }
        written = snprintf(target, targetSize, "%s%s", folder, link);
    }
    errno = ELOOP;
    return false;
}

// A file the user may not write stays as it is, as it would if it were
// rewritten in place: renaming over it would get round its permissions.
static bool WriteProtected(const char *name)
{
    return access(name, F_OK) == 0 && access(name, W_OK) != 0;
}

// A new file that did not exist before (O_EXCL: an existing name, a
// symbolic link included, is never opened), named by the process id and a
// counter so that concurrent savers do not collide.
static int CreateTemporary(const char *folder, char *temporary, size_t temporarySize)
{
    for (int i = 0; i < TemporaryTries; i++) {
        int written = snprintf(temporary, temporarySize, "%s.vorl-%ld-%u.tmp",
                               folder, (long)getpid(), TemporaryCounter++);
        if (written < 0 || (size_t)written >= temporarySize) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

static bool WriteAll(int fd, const uint8_t *data, size_t length)
{
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

// The replaced file keeps its permissions, as it would if it were
// rewritten in place.
static void KeepPermissions(int fd, const char *name)
{
    struct stat old;
    if (stat(name, &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself durable; a failure here loses nothing.
static void SyncFolder(const char *folder)
{
    int fd = open(folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd);
    close(fd);
}

// A file size limit must fail the write rather than end the process, so
// the signal it raises is ignored while the new file is written.
// Returns what failed, or nullptr.
static const char *WriteAndFlush(int fd, const uint8_t *data, size_t length)
{
    struct sigaction ignore = {};
    struct sigaction previous;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous);
    const char *failed = nullptr;
    if (!WriteAll(fd, data, length))
        failed = "cannot write";
    else if (fsync(fd) != 0)
        failed = "cannot flush";
    int savedErrno = errno;
    sigaction(SIGXFSZ, &previous, nullptr);
    errno = savedErrno;
    return failed;
}

int ReplaceFile(const char *name, const uint8_t *data, size_t length,
                char *reason, size_t reasonSize)
{
    // Names for one call: the file the link points to, its folder and the
    // new file beside it; each call overwrites them.
    static char target[FolderNameSize];
    static char folder[FolderNameSize];
    static char temporary[TemporaryNameSize];
    if (!FollowLinks(name, target, sizeof target)) {
        SetReason(reason, reasonSize, "cannot follow the link");
        return 0;
    }
    name = target;
    if (WriteProtected(name)) {
        errno = EACCES;
        SetReason(reason, reasonSize, "file is write-protected");
        return 0;
    }
    if (!FolderOf(name, folder, sizeof folder)) {
        errno = ENAMETOOLONG;
        SetReason(reason, reasonSize, "folder name");
        return 0;
    }
    int fd = CreateTemporary(folder, temporary, sizeof temporary);
    if (fd < 0) {
        SetReason(reason, reasonSize, "cannot create a temporary file");
        return 0;
    }
    KeepPermissions(fd, name);
    const char *failed = WriteAndFlush(fd, data, length);
    int savedErrno = errno;
    if (close(fd) != 0 && !failed) {
        failed = "cannot close";
        savedErrno = errno;
    }
    if (!failed && rename(temporary, name) != 0) {
        failed = "cannot rename into place";
        savedErrno = errno;
    }
    if (failed) {
        unlink(temporary);
        errno = savedErrno;
        SetReason(reason, reasonSize, failed);
        return 0;
    }
    SyncFolder(folder);
    return 1;
}
