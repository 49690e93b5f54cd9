// A square moved along a straight way, written row by row. The square's
// area at centre p is p + (-c, c)^2; it overlaps the cell whose area is
// (i, i + 1) x (j, j + 1) exactly when p lies in the open box
// (i - c, i + 1 + c) x (j - c, j + 1 + c). So row j gets the cells whose
// column box meets the x values of the part of the way lying strictly
// between the heights j - c and j + 1 + c: an unbroken span, since x runs
// along the way in one direction.
#include "paint/pen_sweep.h"
#include "sim/field.h"

static int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

static int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

void SweepSquare(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t c, uint8_t kind)
{
    if (y0 > y1) {
        int32_t t = x0;
        x0 = x1;
        x1 = t;
        t = y0;
        y0 = y1;
        y1 = t;
    }
    int64_t dx = (int64_t)x1 - x0, dy = (int64_t)y1 - y0;
    int64_t top = (int64_t)y0 - c, bottom = (int64_t)y1 + c - 1;
    if (top < GrainTopRow)
        top = GrainTopRow;
    if (bottom > GrainBottomRow)
        bottom = GrainBottomRow;
    for (int64_t row = top; row <= bottom; row++) {
        int64_t left, right;
        if (dy == 0) {
            left = (x0 < x1 ? x0 : x1) - (int64_t)c;
            right = (x0 < x1 ? x1 : x0) + (int64_t)c - 1;
        } else {
            // The way's x at the two heights that bound its part, times dy.
            int64_t fromY = row - c > y0 ? row - c : y0;
            int64_t toY = row + 1 + c < y1 ? row + 1 + c : y1;
            int64_t a = (int64_t)x0 * dy + (fromY - y0) * dx;
            int64_t b = (int64_t)x0 * dy + (toY - y0) * dx;
            left = FloorDiv(a < b ? a : b, dy) - c;
            right = CeilDiv(a < b ? b : a, dy) + c - 1;
        }
        if (left < GrainLeftColumn)
            left = GrainLeftColumn;
        if (right > GrainRightColumn)
            right = GrainRightColumn;
        for (int64_t column = left; column <= right; column++) {
            Cell &cell = Field[CellOffset((int)column, (int)row)];
            cell = (Cell)((cell & CellShadeMask) | kind);
        }
    }
}
