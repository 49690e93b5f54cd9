// Free scene file names: tried in order, a name counts as taken when
// anything stands there, a dangling symbolic link included.
#include "scene/free_name.h"
#include "scene/scene_file.h"
#include <cstdio>
#include <sys/stat.h>

enum { FreeNameTries = 1000 };

static const char SceneExtension[] = SCENE_FILE_EXTENSION;

bool ChooseFreeSceneName(const char *stem, size_t stemLength, char *name, size_t size)
{
    for (int i = 1; i <= FreeNameTries; i++) {
        char suffix[16] = "";
        if (i > 1)
            snprintf(suffix, sizeof suffix, "-%d", i);
        int length = snprintf(name, size, "%.*s%s%s", (int)stemLength, stem, suffix, SceneExtension);
        if (length < 0 || (size_t)length >= size)
            return false;
        struct stat entry;
        if (lstat(name, &entry) != 0)
            return true;
    }
    return false;
}
