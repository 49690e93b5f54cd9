// A file that did not load is moved aside rather than saved over: it may
// be the user's only copy of a scene.
#include "scene/keep_aside.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

enum { MaxKeptNumber = 1000 };

static const char KeptSuffix[] = ".damaged";

// Renames without ever replacing an existing name. File systems that
// cannot do that in one step get a hard link and an unlink instead, which
// never replaces either.
static int RenameNoReplace(const char *from, const char *to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (link(from, to) != 0)
        return -1;
    return unlink(from);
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
