// A file is replaced by writing its new contents beside it and renaming
// them into place: a full disk, a size limit or a crash in the middle
// leaves the old file whole.
#include "scene/file_replace.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// Whether the new file may start without a name (O_TMPFILE); the tests
// turn it off to try the named way. Lives to exit.
static bool UnnamedAllowed = true;

void AllowUnnamedTemporaries(bool allow)
{
    UnnamedAllowed = allow;
}

static const char TemporaryPrefix[] = ".vorl-";
static const char TemporarySuffix[] = ".tmp";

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
// A file without any write bit is protected from root as well, whom
// access() lets write anything.
static bool WriteProtected(const struct stat &old, const char *name)
{
    return (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(name, W_OK) != 0;
}

// The process id in a temporary name of ours (".vorl-PID-N.tmp"), or 0.
static long TemporaryOwner(const char *entry)
{
    size_t prefix = sizeof TemporaryPrefix - 1, suffix = sizeof TemporarySuffix - 1;
    size_t length = strlen(entry);
    if (length <= prefix + suffix || strncmp(entry, TemporaryPrefix, prefix) != 0 ||
        strcmp(entry + length - suffix, TemporarySuffix) != 0)
        return 0;
    char *end = nullptr;
    long pid = strtol(entry + prefix, &end, 10);
    if (end == entry + prefix || *end != '-' || pid <= 0)
        return 0;
    for (const char *p = end + 1; p < entry + length - suffix; p++) {
        if (*p < '0' || *p > '9')
            return 0;
    }
    return pid;
}

// A save that was killed may have left its temporary file: removes those
// of processes that are gone. A process that lives (kill() finds it, even
// one this process may not signal) keeps its file.
static void RemoveDeadTemporaries(const char *folder)
{
    DIR *dir = opendir(folder[0] ? folder : ".");
    if (!dir)
        return;
    int savedErrno = errno;
    while (struct dirent *entry = readdir(dir)) {
        long pid = TemporaryOwner(entry->d_name);
        if (pid == 0 || pid == (long)getpid())
            continue;
        if (kill((pid_t)pid, 0) == 0 || errno != ESRCH)
            continue;
        char path[TemporaryNameSize];
        int written = snprintf(path, sizeof path, "%s%s", folder, entry->d_name);
        if (written > 0 && (size_t)written < sizeof path)
            (void)unlink(path);
    }
    closedir(dir);
    errno = savedErrno;
}

// The next temporary name of ours beside the target: the process id and a
// counter, so that concurrent savers do not collide and a later save can
// tell whose file it is. False when it does not fit.
static bool NextTemporaryName(const char *folder, char *temporary, size_t temporarySize)
{
    int written = snprintf(temporary, temporarySize, "%s%s%ld-%u%s", folder, TemporaryPrefix,
                           (long)getpid(), TemporaryCounter++, TemporarySuffix);
    if (written < 0 || (size_t)written >= temporarySize) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

// A new file that did not exist before (O_EXCL: an existing name, a
// symbolic link included, is never opened), named by the process id and a
// counter so that concurrent savers do not collide.
static int CreateTemporary(const char *folder, char *temporary, size_t temporarySize)
{
    for (int i = 0; i < TemporaryTries; i++) {
        if (!NextTemporaryName(folder, temporary, temporarySize))
            return -1;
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

// The replaced file keeps its owner, group and permissions, as it would
// if it were rewritten in place, as far as the process may set them: a
// save by root must not take a user's file away from them.
static void KeepOwnerAndPermissions(int fd, const struct stat *old)
{
    if (!old)
        return;
    if (fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, (uid_t)-1, old->st_gid) != 0) {
        // Neither the owner nor the group could be kept: the file is the
        // process's, as a new file would be.
    }
    (void)fchmod(fd, old->st_mode & 07777);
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

// Writes and flushes the new file; returns what failed, or nullptr.
static const char *FillNewFile(int fd, const struct stat *old, const uint8_t *data, size_t length)
{
    KeepOwnerAndPermissions(fd, old);
    return WriteAndFlush(fd, data, length);
}

// The new file gets a name only once it is whole: a kill before that
// leaves nothing behind. It is linked under a temporary name of ours and
// renamed over the target (a link cannot replace a name). Returns 1 when
// done, 0 on a failure of the save (failed says what), -1 when the file
// system or the system has no unnamed files and the named way must be
// taken.
static int ReplaceUnnamed(const char *folder, const char *name, const struct stat *old,
                          const uint8_t *data, size_t length, char *temporary,
                          size_t temporarySize, const char **failed)
{
    if (!UnnamedAllowed)
        return -1;
    int fd = open(folder[0] ? folder : ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
    if (fd < 0)
        return -1;
    *failed = FillNewFile(fd, old, data, length);
    if (*failed) {
        int savedErrno = errno;
        close(fd);
        errno = savedErrno;
        return 0;
    }
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    int linked = -1;
    for (int i = 0; i < TemporaryTries && linked != 0; i++) {
        if (!NextTemporaryName(folder, temporary, temporarySize))
            break;
        linked = linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST)
            break;
    }
    close(fd);
    if (linked != 0)
        return -1;
    if (rename(temporary, name) != 0) {
        int savedErrno = errno;
        unlink(temporary);
        errno = savedErrno;
        *failed = "cannot rename into place";
        return 0;
    }
    return 1;
}

// The named way: a new temporary file of ours beside the target, renamed
// over it once written. Returns 1 when done, 0 with failed set.
static int ReplaceNamed(const char *folder, const char *name, const struct stat *old,
                        const uint8_t *data, size_t length, char *temporary,
                        size_t temporarySize, const char **failed)
{
    int fd = CreateTemporary(folder, temporary, temporarySize);
    if (fd < 0) {
        *failed = "cannot create a temporary file";
        return 0;
    }
    *failed = FillNewFile(fd, old, data, length);
    int savedErrno = errno;
    if (close(fd) != 0 && !*failed) {
        *failed = "cannot close";
        savedErrno = errno;
    }
    if (!*failed && rename(temporary, name) != 0) {
        *failed = "cannot rename into place";
        savedErrno = errno;
    }
    if (*failed) {
        unlink(temporary);
        errno = savedErrno;
        return 0;
    }
    return 1;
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
    struct stat old;
    bool exists = lstat(name, &old) == 0;
    // A FIFO, a device or a folder is something else than a scene: it is
    // never replaced by one.
    if (exists && !S_ISREG(old.st_mode)) {
        snprintf(reason, reasonSize, "not a regular file");
        return 0;
    }
    if (exists && WriteProtected(old, name)) {
        errno = EACCES;
        SetReason(reason, reasonSize, "file is write-protected");
        return 0;
    }
    if (!FolderOf(name, folder, sizeof folder)) {
        errno = ENAMETOOLONG;
        SetReason(reason, reasonSize, "folder name");
        return 0;
    }
    RemoveDeadTemporaries(folder);
    const char *failed = nullptr;
    const struct stat *kept = exists ? &old : nullptr;
    int done = ReplaceUnnamed(folder, name, kept, data, length, temporary, sizeof temporary, &failed);
    if (done < 0)
        done = ReplaceNamed(folder, name, kept, data, length, temporary, sizeof temporary, &failed);
    if (!done) {
        SetReason(reason, reasonSize, failed);
        return 0;
    }
    SyncFolder(folder);
    return 1;
}
