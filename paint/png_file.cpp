// A PNG writer over libpng.
#include "paint/png_file.h"
#include <cerrno>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

// State for one write: libpng may jump back out of any of its calls.
static png_structp PngWriter;
static png_infop PngInfo;
static png_byte PngRow[PngMaxRowBytes];

bool WritePng(FILE *file, int width, int height, int channels, PngRowFiller fill)
{
    if ((channels != 3 && channels != 4) || width <= 0 || height <= 0 ||
        width > PngMaxRowBytes / channels)
        return false;
    PngWriter = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    PngInfo = PngWriter ? png_create_info_struct(PngWriter) : nullptr;
    volatile bool done = false;  // set between setjmp and a possible longjmp
    if (PngInfo && !setjmp(png_jmpbuf(PngWriter))) {
        png_init_io(PngWriter, file);
        png_set_IHDR(PngWriter, PngInfo, width, height, 8,
                     channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(PngWriter, PngInfo);
        for (int y = 0; y < height; y++) {
            fill(y, PngRow);
            png_write_row(PngWriter, PngRow);
        }
        png_write_end(PngWriter, nullptr);
        done = true;
    }
    png_destroy_write_struct(&PngWriter, &PngInfo);
    return done;
}

// Opens name for writing a new picture: made when missing, emptied when
// it is a regular file. Anything else (a FIFO, which would block the open,
// a device, a folder) is refused untouched, with errno EINVAL, so that a
// failed write never removes it.
static FILE *OpenPictureFile(const char *name)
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

bool WritePngFile(const char *name, int width, int height, int channels, PngRowFiller fill)
{
    FILE *file = OpenPictureFile(name);
    if (!file)
        return false;
    bool done = WritePng(file, width, height, channels, fill);
    if (fflush(file) != 0 || ferror(file))
        done = false;
    if (fclose(file) != 0)
        done = false;
    if (!done)
        remove(name);
    return done;
}
