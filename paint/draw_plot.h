// The cell writer under every drawing primitive: one shape at a time, in
// one cell byte, with the pen of the current width, clipped to the Field.
// Coordinates are 64-bit so that no shape arithmetic on int arguments can
// overflow; nothing outside the Field is ever indexed.
#pragma once
#include <cstdint>
#include "paint/palette.h"

// Widths above this are drawn this wide: such a pen already reaches
// further than the Field's diagonal.
enum { MaxPenWidth = 1024 };

// Starts a shape: records mode and colour as the current ones, matches
// the colour to its cell byte and prepares the pen of the current width.
void BeginShape(int mode, ColorValue color);
// Ends a shape: with the draw-on-window flag, wants a repaint, which
// shows the Field as it now is.
void EndShape();

// The cells of a box or ellipse, corners put in order as the window
// system does (right < left or bottom < top swapped); right and bottom
// are exclusive.
struct ShapeBoxRecord {
    int64_t left, top, right, bottom;
};
// False when the box has no width or no height.
bool OrderCorners(int left, int top, int right, int bottom, ShapeBoxRecord *box);

// The pen in use: 1 for widths 0 and 1 and for negative widths.
int PenWidthInUse();
// How far a pen stamp reaches from its centre, in cells.
int PenReach();

// Writes the shape's byte into cell (x, y) when it lies in the Field: a
// point of the one-cell pen. A wider pen draws strokes (draw_stroke.h).
void PlotCell(int64_t x, int64_t y);
// Row dy (-PenReach()..PenReach()) of the wide pen's disc: the cells
// dx = *left..*right around its centre, none when *left > *right (an
// even width takes the extra row above and column left).
void PenDiscRow(int dy, int *left, int *right);
// Pen points along a horizontal or vertical run, both ends included.
void PlotPenRun(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Writes cells left..right of row y (inclusive; none when left > right).
void FillSpan(int64_t y, int64_t left, int64_t right);
// Writes every cell of the rectangle left..right x top..bottom (inclusive).
void FillCells(int64_t left, int64_t top, int64_t right, int64_t bottom);
