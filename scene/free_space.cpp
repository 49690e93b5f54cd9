// Free room on a file system, as statvfs reports it for a user that is
// not root (root's reserve is not counted).
#include "scene/free_space.h"
#include <sys/statvfs.h>

static uint64_t AvailableBytes(const struct statvfs &info)
{
    return (uint64_t)info.f_bavail * (uint64_t)info.f_frsize;
}

uint64_t FreeBytesOfDescriptor(int fd)
{
    struct statvfs info;
    if (fd < 0 || fstatvfs(fd, &info) != 0)
        return UINT64_MAX;
    return AvailableBytes(info);
}

uint64_t FreeBytesOfFile(FILE *file)
{
    return file ? FreeBytesOfDescriptor(fileno(file)) : UINT64_MAX;
}

uint64_t FreeBytesInFolder(const char *folder)
{
    struct statvfs info;
    if (statvfs(folder[0] ? folder : ".", &info) != 0)
        return UINT64_MAX;
    return AvailableBytes(info);
}

bool RoomLeftAfter(const char *folder, uint64_t bytes)
{
    uint64_t free = FreeBytesInFolder(folder);
    return free >= bytes && free - bytes >= (uint64_t)SceneRoomReserve;
}
