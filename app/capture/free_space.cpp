// Free room on a file system, as statvfs reports it for a user that is
// not root (root's reserve is not counted).
#include "app/capture/free_space.h"
#include <sys/statvfs.h>

static uint64_t AvailableBytes(const struct statvfs &info)
{
    return (uint64_t)info.f_bavail * (uint64_t)info.f_frsize;
}

uint64_t FreeBytesOfFile(FILE *file)
{
    struct statvfs info;
    if (!file || fstatvfs(fileno(file), &info) != 0)
        return UINT64_MAX;
    return AvailableBytes(info);
}

uint64_t FreeBytesInFolder(const char *folder)
{
    struct statvfs info;
    if (statvfs(folder, &info) != 0)
        return UINT64_MAX;
    return AvailableBytes(info);
}
