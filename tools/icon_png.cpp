// vorl-icon-png: writes the program's icon as a PNG picture, scaled up by
// a whole factor (each pixel becomes a square of pixels, nothing blurred),
// for the icon theme. Run by the build.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include "res/resources.h"
#include "paint/png_file.h"

// The factor of the picture being written. Set once by main.
static int Scale;

static void IconRow(int y, uint8_t *row)
{
    int size = IconSize * Scale;
    for (int x = 0; x < size; x++) {
        uint32_t pixel = IconPixels[(y / Scale) * IconSize + x / Scale];  // 0xAABBGGRR
        for (int channel = 0; channel < 4; channel++)
            row[4 * x + channel] = (uint8_t)(pixel >> (8 * channel));
    }
}

int main(int argc, char **argv)
{
    char *end = nullptr;
    long size = argc == 3 ? strtol(argv[1], &end, 10) : 0;
    if (argc != 3 || *end != '\0' || size < IconSize || size > PngMaxRowBytes / 4 ||
        size % IconSize != 0) {
        fprintf(stderr, "usage: vorl-icon-png SIZE FILE\n"
                        "SIZE is a multiple of %d, at most %d\n", IconSize, PngMaxRowBytes / 4);
        return 2;
    }
    Scale = (int)(size / IconSize);
    if (!WritePngFile(argv[2], (int)size, (int)size, 4, IconRow)) {
        fprintf(stderr, "vorl-icon-png: %s: %s\n", argv[2], errno ? strerror(errno) : "cannot write");
        return 1;
    }
    return 0;
}
