// The picture of the Field as the window shows it, in PNG.
#include "paint/field_png.h"
#include "paint/palette.h"
#include "paint/png_file.h"
#include "sim/field.h"

// Each cell in the colour its byte shows as.
static void FieldRow(int y, uint8_t *row)
{
    for (int x = 0; x < FieldWidth; x++) {
        ColorValue color = Palette.backBufferColors[Field[CellOffset(x, y)]];
        row[3 * x] = (uint8_t)ColorRed(color);
        row[3 * x + 1] = (uint8_t)ColorGreen(color);
        row[3 * x + 2] = (uint8_t)ColorBlue(color);
    }
}

bool FieldPicturesAvailable()
{
    return true;
}

bool WriteFieldPng(FILE *file)
{
    return WritePng(file, FieldWidth, FieldHeight, 3, FieldRow);
}
