// Opening and closing picture files: in every build, since the commands
// that write pictures are linked whether or not the writers are.
#include "paint/picture_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PictureScaleInRange(int scale)
{
    return scale < 1 ? 1 : scale > PictureScaleMax ? PictureScaleMax : scale;
}

FILE *OpenPictureFile(const char *name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENXIO)
            errno = EINVAL;  // a FIFO that nothing reads
        return nullptr;
    }
    struct stat entry;
    if (fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    FILE *file = nullptr;
    if (ftruncate(fd, 0) == 0)
        file = fdopen(fd, "wb");
    if (!file) {
        int savedErrno = errno;
        close(fd);
        errno = savedErrno;
    }
    return file;
}

bool ClosePictureFile(FILE *file, bool written)
{
    bool whole = written;
    if (fflush(file) != 0 || ferror(file))
        whole = false;
    if (fclose(file) != 0)
        whole = false;
    return whole;
}
