// One cell in one colour.
#include "paint/draw.h"
#include "paint/palette_match.h"
#include "sim/field.h"

// Returns the colour the cell now shows, or -1 when (x, y) lies outside
// the Field and nothing was written.
int DrawPixel(int x, int y, ColorValue color)
{
    if (x < 0 || x >= FieldWidth || y < 0 || y >= FieldHeight)
        return -1;
    uint8_t byte = MatchColorIndex(color);
    Field[CellOffset(x, y)] = byte;
    if (DrawState.drawOnWindow)
        DrawState.repaintWanted = 1;  // no window DC to set the pixel on: repaint instead
    return (int)Palette.backBufferColors[byte];
}
