// A file is replaced by writing its new contents beside it and renaming
// them into place: a full disk, a size limit or a crash in the middle
// leaves the old file whole.
#include "scene/file_replace.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    FolderNameSize = 4096,
    TemporaryNameSize = FolderNameSize + 64,
    TemporaryTries = 100,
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

int ReplaceFile(const char *name, const uint8_t *data, size_t length,
                char *reason, size_t reasonSize)
{
    static char folder[FolderNameSize];
    static char temporary[TemporaryNameSize];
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
    const char *failed = nullptr;
    if (!WriteAll(fd, data, length))
        failed = "cannot write";
    else if (fsync(fd) != 0)
        failed = "cannot flush";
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
