// Writing a PNG picture row by row, for the tools.
#pragma once
#include <cstdint>

enum { PngMaxRowBytes = 4096 };

// Fills row (width x channels bytes) with the pixels of row y.
typedef void (*PngRowFiller)(int y, uint8_t *row);

// Writes a width x height picture of 8-bit RGB (channels 3) or RGBA
// (channels 4) pixels to the file name, asking fill for each row from the
// top. A file that cannot be written whole is removed. Returns false on
// failure (errno says why when the system refused) or when a row would be
// longer than PngMaxRowBytes.
bool WritePngFile(const char *name, int width, int height, int channels, PngRowFiller fill);
