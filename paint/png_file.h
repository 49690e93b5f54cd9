// Writing a PNG picture row by row: the screenshots, vorl-sim's pictures
// and the icon theme's icons.
#pragma once
#include <cstdint>
#include <cstdio>

enum { PngMaxRowBytes = 16384 };  // the field at 8x in RGBA, and room

// Fills row (width x channels bytes) with the pixels of row y.
typedef void (*PngRowFiller)(int y, uint8_t *row);

// Writes a width x height picture of 8-bit RGB (channels 3) or RGBA
// (channels 4) pixels to file, which the caller opened for binary writing
// and closes, asking fill for each row from the top. False when libpng
// failed or a row would be longer than PngMaxRowBytes; the caller still
// checks its own flush and close.
bool WritePng(FILE *file, int width, int height, int channels, PngRowFiller fill);

// The same into a file of that name, made or emptied. Only a regular file
// is written: anything else is refused untouched (errno EINVAL). A file
// that cannot be written whole is removed. False on failure (errno says
// why when the system refused).
bool WritePngFile(const char *name, int width, int height, int channels, PngRowFiller fill);
