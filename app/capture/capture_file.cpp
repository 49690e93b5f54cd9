// Screenshots and recordings never overwrite anything: each goes into a
// file created new (O_EXCL), under the first free name of its second.
#include "app/capture/capture_file.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include "scene/free_space.h"

enum { CaptureFileMode = 0666 };  // narrowed by the umask, as any new file

// "vorl-YYYYMMDD-HHMMSS" for suffix 1, then "...-2", "...-3".
static bool FormatName(const struct tm &local, int suffix, const char *extension,
                       char *name, size_t nameSize)
{
    char stamp[24];
    if (strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0)
        return false;
    int written = suffix == 1
        ? snprintf(name, nameSize, "vorl-%s.%s", stamp, extension)
        : snprintf(name, nameSize, "vorl-%s-%d.%s", stamp, suffix, extension);
    return written > 0 && (size_t)written < nameSize;
}

FILE *CreateCaptureFile(time_t when, const char *extension, char *name, size_t nameSize)
{
    struct tm local;
    if (!localtime_r(&when, &local)) {
        errno = EINVAL;
        return nullptr;
    }
    for (int suffix = 1; suffix <= CaptureMaxSuffix; suffix++) {
        if (!FormatName(local, suffix, extension, name, nameSize)) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CaptureFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return nullptr;
        FILE *file = fdopen(fd, "wb");
        if (!file) {
            int savedErrno = errno;
            close(fd);
            unlink(name);
            errno = savedErrno;
        }
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

bool CaptureLeavesSceneRoom(const char *name)
{
    if (RoomLeftAfter("", 0))
        return true;
    // The file was made a moment ago: removing it loses nothing.
    if (name)
        unlink(name);
    errno = ENOSPC;
    return false;
}
