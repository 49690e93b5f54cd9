// vorl-sim's picture writer with libpng.
#include "tools/vorl_sim_png.h"
#include <png.h>
#include <cstdio>
#include "display/palette.h"
#include "sim/field.h"

bool PngAvailable()
{
    return true;
}

// State for one write: libpng may jump back out of any of its calls.
static FILE *PngFile;
static png_structp PngWriter;
static png_infop PngInfo;
// Holds one field row as packed RGB, three bytes per cell, refilled for every row.
static png_byte PngRow[FieldWidth * 3];

bool WritePng(const char *name)
{
    PngFile = fopen(name, "wb");
    if (!PngFile)
        return false;
    PngWriter = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    PngInfo = PngWriter ? png_create_info_struct(PngWriter) : nullptr;
    volatile bool done = false;  // set between setjmp and a possible longjmp
    // setjmp returns nonzero when libpng reports an error by jumping back here; the block is then
    // skipped and the cleanup below runs with done still false.
    if (PngInfo && !setjmp(png_jmpbuf(PngWriter))) {
        png_init_io(PngWriter, PngFile);
        png_set_IHDR(PngWriter, PngInfo, FieldWidth, FieldHeight, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(PngWriter, PngInfo);
        for (int y = 0; y < FieldHeight; y++) {
            for (int x = 0; x < FieldWidth; x++) {
                // The cell's value indexes the palette's back-buffer colour table, so the picture
                // matches the window.
                ColorValue color = Palette.backBufferColors[Field[CellOffset(x, y)]];
                PngRow[3 * x] = (png_byte)ColorRed(color);
                PngRow[3 * x + 1] = (png_byte)ColorGreen(color);
                PngRow[3 * x + 2] = (png_byte)ColorBlue(color);
            }
            // Rows are written top to bottom, matching the non-interlaced header.
            png_write_row(PngWriter, PngRow);
        }
        png_write_end(PngWriter, nullptr);
        done = true;
    }
    png_destroy_write_struct(&PngWriter, &PngInfo);
    // Buffered stdio write errors only surface at flush, so a successful libpng run can still fail
    // here.
    if (fflush(PngFile) != 0 || ferror(PngFile))
        done = false;
    if (fclose(PngFile) != 0)
        done = false;
    // Any failure deletes the partial file.
    if (!done)
        remove(name);
    return done;
}

