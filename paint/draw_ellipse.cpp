// Ellipses inscribed in the cells of a box: outline, fill, or both.
#include "paint/draw.h"
#include "paint/draw_plot.h"
#include "paint/draw_stroke.h"

// Boxes with a side longer than this are not drawn: the tracing below
// would overflow its 64-bit error terms. Such an ellipse is hundreds of
// times the size of the Field.
enum { MaxEllipseSide = 65536 };

// half: 0 for the rows of the lower half, 1 for the upper half.
typedef void (*EllipseRowFn)(int64_t left, int64_t right, int64_t y, int half);

// A wide pen draws the outline as four strokes, one for each quarter:
// left and right side of the lower and the upper half. Only while
// DrawEllipse runs.
static PenStrokeRecord QuarterStrokes[4];

static void OutlineRow(int64_t left, int64_t right, int64_t y, int half)
{
    AddPenPoint(&QuarterStrokes[2 * half], left, y);
    AddPenPoint(&QuarterStrokes[2 * half + 1], right, y);
}

static void FillRow(int64_t left, int64_t right, int64_t y, int)
{
    FillSpan(y, left < right ? left : right, left < right ? right : left);
}

// Traces the ellipse that touches columns x0 and x1 and rows y0 and y1
// (inclusive, x0 <= x1, y0 <= y1) with an integer midpoint error, from the
// middle rows outwards, handing the left and right cell of every row to
// row(). Even and odd sizes alike keep both symmetries of the ellipse.
static void TraceEllipse(int64_t x0, int64_t y0, int64_t x1, int64_t y1, EllipseRowFn row)
{
    int64_t a = x1 - x0, b = y1 - y0, oddHeight = b & 1;
    DrawSteps += a + b + 2;
    int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (oddHeight + 1) * a * a;
    int64_t err = dx + dy + oddHeight * a * a;
    y0 += (b + 1) / 2;
    y1 = y0 - oddHeight;
    int64_t stepDy = 8 * a * a, stepDx = 8 * b * b;
    do {
        row(x0, x1, y0, 0);
        row(x0, x1, y1, 1);
        int64_t e2 = 2 * err;
        if (e2 <= dy) {
            y0++;
            y1--;
            dy += stepDy;
            err += dy;
        }
        if (e2 >= dx || 2 * err > dy) {
            x0++;
            x1--;
            dx += stepDx;
            err += dx;
        }
    } while (x0 <= x1);
    // A flat ellipse runs out of columns before it reaches its top and
    // bottom rows: finish the tips straight up and down.
    while (y0 - y1 <= b) {
        row(x0 - 1, x1 + 1, y0++, 0);
        row(x0 - 1, x1 + 1, y1--, 1);
    }
}

// Corners are put in order first; an empty box draws nothing. The outline
// touches columns left and right - 1 and rows top and bottom - 1; a fill
// without the pen is the ellipse one cell smaller (columns left to
// right - 2, rows top to bottom - 2), with the pen it fills everything the
// outline encloses.
void DrawEllipse(int left, int top, int right, int bottom, int mode, ColorValue color)
{
    BeginShape(mode, color);
    ShapeBoxRecord box;
    if (OrderCorners(left, top, right, bottom, &box) && box.right - box.left <= MaxEllipseSide &&
        box.bottom - box.top <= MaxEllipseSide) {
        int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
        if (mode & DrawFill) {
            int64_t shrink = (mode & DrawOutline) ? 1 : 2;
            if (l <= r - shrink && t <= b - shrink)
                TraceEllipse(l, t, r - shrink, b - shrink, FillRow);
        }
        if (mode & DrawOutline) {
            for (PenStrokeRecord &quarter : QuarterStrokes)
                StartStroke(&quarter);
            TraceEllipse(l, t, r - 1, b - 1, OutlineRow);
            for (const PenStrokeRecord &quarter : QuarterStrokes)
                FillStroke(&quarter);
        }
    }
    EndShape();
}
