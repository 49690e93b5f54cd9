// A file is replaced by writing its new contents beside it and renaming
// them into place: a full disk, a size limit or a crash in the middle
// leaves the old file whole.
#include "scene/file_replace.h"
#include "scene/decimal.h"
#include "scene/free_space.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

enum {
    FolderNameSize = 4096,
    TemporaryNameSize = FolderNameSize + 64,
    TemporaryTries = 100,
    MaxLinkHops = 40,   // as many links as the system follows in one path
    NewFileMode = 0666, // narrowed by the umask, as any new file
    MaxProcessId = 4194304,     // the system's largest (PID_MAX_LIMIT)
    LeftoverAgeSeconds = 60     // no save of ours takes that long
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

// Whether the link at path (entry is its lstat) may be followed. A link in
// a sticky folder that anyone may write into (such as /tmp) may have been
// put there by another user to turn a save onto a file of their choosing:
// it is followed only when it belongs to this user or to the folder's
// owner. This is the rule of the kernel's protected_symlinks, which does
// not see these links, since a save follows them by hand.
static bool MayFollowLink(const char *path, const struct stat &entry)
{
    char folder[FolderNameSize];
    struct stat owner;
    if (!FolderOf(path, folder, sizeof folder) || stat(folder[0] ? folder : ".", &owner) != 0)
        return false;
    bool shared = (owner.st_mode & S_ISVTX) && (owner.st_mode & S_IWOTH);
    return !shared || entry.st_uid == owner.st_uid || entry.st_uid == geteuid();
}

static const char NearlyFull[] = "the disk is nearly full: its last room is kept for the scene";
static const char UntrustedLink[] = "another user's link in a sticky folder is not followed";

// A scene kept behind a symbolic link is written where the link points,
// so that the link stays a link. Follows a chain of links, a relative one
// from the folder of the link; a name that is no link (or not there yet)
// is its own target. A link that MayFollowLink refuses sets *refused.
static bool FollowLinks(const char *name, char *target, size_t targetSize, bool *refused)
{
    *refused = false;
    int written = snprintf(target, targetSize, "%s", name);
    for (int hop = 0; hop < MaxLinkHops; hop++) {
        if (written < 0 || (size_t)written >= targetSize) {
            errno = ENAMETOOLONG;
            return false;
        }
        struct stat entry;
        if (lstat(target, &entry) != 0 || !S_ISLNK(entry.st_mode))
            return true;
        if (!MayFollowLink(target, entry)) {
            *refused = true;
            errno = EACCES;
            return false;
        }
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

// Whether entry is exactly a temporary name of ours, ".vorl-PID-N.tmp" as
// NextTemporaryName writes it: a process id (the system's largest is
// 2^22) and a counter.
static bool IsTemporaryName(const char *entry)
{
    size_t prefix = sizeof TemporaryPrefix - 1, suffix = sizeof TemporarySuffix - 1;
    size_t length = strlen(entry);
    if (length <= prefix + suffix || strncmp(entry, TemporaryPrefix, prefix) != 0 ||
        strcmp(entry + length - suffix, TemporarySuffix) != 0)
        return false;
    const char *pid = entry + prefix, *end = entry + length - suffix;
    const char *dash = (const char *)memchr(pid, '-', (size_t)(end - pid));
    return dash && ReadPlainDecimal(pid, (size_t)(dash - pid), MaxProcessId, nullptr) &&
           ReadPlainDecimal(dash + 1, (size_t)(end - dash - 1), UINT_MAX, nullptr);
}

// Whether the open file fd, found under path, is a save's leftover that
// no save can still be using: a regular file of this user with no other
// name, untouched for LeftoverAgeSeconds, whose lock nobody holds (every
// save holds its new file's lock from before the file has a name until it
// is renamed into place), and still the one under path.
static bool IsDeadLeftover(int fd, const char *path)
{
    struct stat entry, named;
    if (fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid != geteuid() ||
        entry.st_nlink != 1 || time(nullptr) - entry.st_mtime < LeftoverAgeSeconds)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    return lstat(path, &named) == 0 && named.st_dev == entry.st_dev && named.st_ino == entry.st_ino;
}

// A save that was killed may have left its new file under a temporary
// name: removes those that certainly are such leftovers. Anything else of
// that name (a link, a folder, another user's file, a file a save still
// holds, a recent one) stays.
static void RemoveDeadTemporaries(const char *folder)
{
    DIR *dir = opendir(folder[0] ? folder : ".");
    if (!dir)
        return;
    int savedErrno = errno;
    while (struct dirent *entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        char path[TemporaryNameSize];
        int written = snprintf(path, sizeof path, "%s%s", folder, entry->d_name);
        if (written <= 0 || (size_t)written >= sizeof path)
            continue;
        // Never through a link, never waiting on a FIFO.
        int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (IsDeadLeftover(fd, path))
            (void)unlink(path);
        close(fd);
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
// counter so that concurrent savers do not collide, and locked as every
// new file of a save is. A clean-up that took it between its making and
// its lock (it would have to be a minute old) makes a new one.
static int CreateTemporary(const char *folder, char *temporary, size_t temporarySize)
{
    for (int i = 0; i < TemporaryTries; i++) {
        if (!NextTemporaryName(folder, temporary, temporarySize))
            return -1;
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat made, named;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &made) == 0 && lstat(temporary, &named) == 0 &&
            made.st_dev == named.st_dev && made.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
    errno = EEXIST;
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
    // Locked before it has a name, so that no clean-up ever takes it.
    if (flock(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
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
    if (linked != 0) {
        close(fd);
        return -1;
    }
    // A kill between the link and the rename leaves the whole new file
    // under its temporary name: the only moment a save can leave one. The
    // lock is kept until the rename is done.
    int renamed = rename(temporary, name);
    int savedErrno = errno;
    if (renamed != 0)
        unlink(temporary);
    close(fd);
    errno = savedErrno;
    if (renamed != 0) {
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
    // Renamed while still open, so that its lock holds until it is in
    // place; the bytes are flushed already, so the close cannot lose any.
    if (!*failed && rename(temporary, name) != 0) {
        *failed = "cannot rename into place";
        savedErrno = errno;
    }
    if (*failed)
        unlink(temporary);
    close(fd);
    errno = savedErrno;
    return *failed ? 0 : 1;
}

static int Replace(const char *name, const uint8_t *data, size_t length, bool keepRoom,
                   char *reason, size_t reasonSize)
{
    // Names for one call: the file the link points to, its folder and the
    // new file beside it; each call overwrites them.
    static char target[FolderNameSize];
    static char folder[FolderNameSize];
    static char temporary[TemporaryNameSize];
    bool refused = false;
    if (!FollowLinks(name, target, sizeof target, &refused)) {
        if (refused)
            snprintf(reason, reasonSize, "%s", UntrustedLink);
        else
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
    // The old file's room is freed only after the rename, so the new file
    // needs all of its own.
    if (keepRoom && !RoomLeftAfter(folder, length)) {
        errno = ENOSPC;
        snprintf(reason, reasonSize, "%s", NearlyFull);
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

int ReplaceFile(const char *name, const uint8_t *data, size_t length,
                char *reason, size_t reasonSize)
{
    return Replace(name, data, length, false, reason, reasonSize);
}

int ReplaceFileKeepingRoom(const char *name, const uint8_t *data, size_t length,
                           char *reason, size_t reasonSize)
{
    return Replace(name, data, length, true, reason, reasonSize);
}
