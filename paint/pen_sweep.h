// The cells a pen or eraser square passes over on one move of a drag.
#pragma once
#include <cstdint>

// Sets the kind bits, keeping the shade bits, of every cell of the drawing
// area (rows 1-400, columns 1-334) that the square of half-size c overlaps
// on the straight way from (x0, y0) to (x1, y1). The square at (x, y)
// covers the columns x - c .. x + c - 1 and the rows y - c .. y + c - 1;
// with both ends the same point, that square alone. The outermost ring
// of the Field is never written. Costs one span a row, however long the
// way.
void SweepSquare(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t c, uint8_t kind);
