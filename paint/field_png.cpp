// The picture of the Field as the window shows it, in PNG.
#include "paint/field_png.h"
#include "paint/palette.h"
#include "paint/picture_file.h"
#include "paint/png_file.h"
#include "sim/field.h"

// The scale of the picture being written; set by WriteFieldPng for its
// row filler.
static int PngScale = 1;

// Each cell in the colour its byte shows as, PngScale pixels wide; pixel
// row y shows cell row y / PngScale.
static void FieldRow(int y, uint8_t *row)
{
    const Cell *cells = Field + (y / PngScale) * FieldWidth;
    uint8_t *out = row;
    for (int x = 0; x < FieldWidth; x++) {
        ColorValue color = Palette.backBufferColors[cells[x]];
        for (int i = 0; i < PngScale; i++) {
            *out++ = (uint8_t)ColorRed(color);
            *out++ = (uint8_t)ColorGreen(color);
            *out++ = (uint8_t)ColorBlue(color);
        }
    }
}

bool FieldPicturesAvailable()
{
    return true;
}

bool WriteFieldPng(FILE *file, int scale)
{
    PngScale = PictureScaleInRange(scale);
    return WritePng(file, FieldWidth * PngScale, FieldHeight * PngScale, 3, FieldRow);
}
