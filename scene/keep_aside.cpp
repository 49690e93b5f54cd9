// A file that did not load is moved aside rather than saved over: it may
// be the user's only copy of a scene.
#include "scene/keep_aside.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

enum { MaxKeptNumber = 1000 };

static const char KeptSuffix[] = ".damaged";

// Renames without ever replacing an existing name: a hard link fails
// when the new name exists. Where the file system has no hard links, the
// rename happens only while the new name is free (another program could
// take the name in between; nothing of ours does).
static int RenameNoReplace(const char *from, const char *to)
{
    if (link(from, to) == 0)
        return unlink(from);
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP && errno != EMLINK)
        return -1;
    struct stat entry;
    if (lstat(to, &entry) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return rename(from, to);
}

bool KeepFileAside(const char *name, char *kept, size_t keptSize, char *reason, size_t reasonSize)
{
    for (int number = 1; number <= MaxKeptNumber; number++) {
        int written = number == 1 ? snprintf(kept, keptSize, "%s%s", name, KeptSuffix)
                                  : snprintf(kept, keptSize, "%s%s-%d", name, KeptSuffix, number);
        if (written < 0 || (size_t)written >= keptSize) {
            snprintf(reason, reasonSize, "the name is too long");
            return false;
        }
        if (RenameNoReplace(name, kept) == 0)
            return true;
        if (errno != EEXIST) {
            snprintf(reason, reasonSize, "%s", strerror(errno));
            return false;
        }
    }
    snprintf(reason, reasonSize, "too many kept files");
    return false;
}
