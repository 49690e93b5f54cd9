// A PNG writer over libpng.
#include "paint/png_file.h"
#include "paint/picture_file.h"
#include <png.h>

// State for one write: libpng may jump back out of any of its calls.
static png_structp PngWriter;
static png_infop PngInfo;
// One row of pixels, filled by fill and then handed to png_write_row. The check in WritePng keeps
// width x channels within its PngMaxRowBytes.
static png_byte PngRow[PngMaxRowBytes];

bool WritePng(FILE *file, int width, int height, int channels, PngRowFiller fill)
{
    // Dividing, not multiplying, keeps the bound free of overflow. In RGBA (channels 4), width
    // 4096 gives exactly 16384 bytes and is taken; width 4097 is refused before libpng is touched.
    if ((channels != 3 && channels != 4) || width <= 0 || height <= 0 ||
        width > PngMaxRowBytes / channels)
        return false;
    PngWriter = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    PngInfo = PngWriter ? png_create_info_struct(PngWriter) : nullptr;
    volatile bool done = false;  // set between setjmp and a possible longjmp
    // If libpng fails inside any call below, setjmp returns again, nonzero, so the block is
    // skipped and done stays false.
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
    // This runs on both paths, after a finished write and after a jump out, so both structs are
    // freed either way.
    png_destroy_write_struct(&PngWriter, &PngInfo);
    return done;
}

bool WritePngFile(const char *name, int width, int height, int channels, PngRowFiller fill)
{
    FILE *file = OpenPictureFile(name);
    if (!file)
        return false;
    // The writer's verdict is worked out before the file is closed, and the close joins it with
    // the flush and close results.
    bool done = ClosePictureFile(file, WritePng(file, width, height, channels, fill));
    if (!done)
        remove(name);
    return done;
}
