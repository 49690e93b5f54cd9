// Cell writing for the drawing primitives: clipping, the shape's byte and
// the disc of a wide pen.
#include "paint/draw_plot.h"
#include <cstring>
#include "paint/draw.h"
#include "paint/palette_match.h"
#include "paint/draw_stroke.h"
#include "sim/field.h"

// The shape being drawn and its pen disc. Set by BeginShape for each
// shape; lives to exit. The disc covers the cells (dx, dy) around its
// centre with (2dx + e)^2 + (2dy + e)^2 <= width^2, e = 1 for even widths
// and 0 for odd ones: a width-w stroke along a row covers exactly w rows.
static struct {
    uint8_t byte;
    int width;                          // pen width in use, 1..MaxPenWidth
    int discWidth;                      // width the disc rows were made for
    int reach;                          // rows and columns beyond the centre
    int spanLeft[MaxPenWidth + 3];      // per row dy + reach: dx range,
    int spanRight[MaxPenWidth + 3];     // empty when left > right
} Shape;

static void MakePenDisc(int width)
{
    int even = width % 2 == 0 ? 1 : 0;
    Shape.reach = width / 2 + 1;
    for (int dy = -Shape.reach; dy <= Shape.reach; dy++) {
        int row = dy + Shape.reach;
        int v = 2 * dy + even;
        int room = width * width - v * v;
        int u = -1;  // largest u of the parity of 'even' with u*u <= room
        if (room >= 0)
            for (u = even; (u + 2) * (u + 2) <= room; u += 2) {}
        Shape.spanLeft[row] = u < 0 ? 1 : (-u - even) / 2;
        Shape.spanRight[row] = u < 0 ? 0 : (u - even) / 2;
    }
    Shape.discWidth = width;
}

bool OrderCorners(int left, int top, int right, int bottom, ShapeBoxRecord *box)
{
    box->left = left < right ? left : right;
    box->right = left < right ? right : left;
    box->top = top < bottom ? top : bottom;
    box->bottom = top < bottom ? bottom : top;
    return box->left < box->right && box->top < box->bottom;
}

int PenWidthInUse()
{
    int width = DrawState.penWidth;
    if (width < 1)
        return 1;  // 0, 1 and negative widths all draw one cell wide
    return width > MaxPenWidth ? MaxPenWidth : width;
}

int PenReach()
{
    return Shape.width > 1 ? Shape.reach : 0;
}

void BeginShape(int mode, ColorValue color)
{
    DrawSteps += FieldHeight;
    DrawState.currentMode = mode;
    DrawState.currentColor = color;
    Shape.byte = MatchColorIndex(color);
    Shape.width = PenWidthInUse();
    if (Shape.width > 1 && Shape.discWidth != Shape.width)
        MakePenDisc(Shape.width);
}

void EndShape()
{
    // There is no window device context to draw on: a repaint shows the
    // shape just written into the Field instead, asked for by the pump.
    if (DrawState.drawOnWindow)
        DrawState.repaintWanted = 1;
}

void PlotCell(int64_t x, int64_t y)
{
    if (x < 0 || x >= FieldWidth || y < 0 || y >= FieldHeight)
        return;
    Field[y * FieldWidth + x] = Shape.byte;
}

void FillSpan(int64_t y, int64_t left, int64_t right)
{
    if (left > right || y < 0 || y >= FieldHeight || right < 0 || left >= FieldWidth)
        return;
    if (left < 0)
        left = 0;
    if (right >= FieldWidth)
        right = FieldWidth - 1;
    memset(&Field[y * FieldWidth + left], Shape.byte, (size_t)(right - left + 1));
}

void FillCells(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    if (top < 0)
        top = 0;
    if (bottom >= FieldHeight)
        bottom = FieldHeight - 1;
    for (int64_t y = top; y <= bottom; y++)
        FillSpan(y, left, right);
}

void PenDiscRow(int dy, int *left, int *right)
{
    int row = dy + Shape.reach;
    *left = Shape.spanLeft[row];
    *right = Shape.spanRight[row];
}

// Clamps a run coordinate to the cells whose pen can still reach the
// Field, so that a run far outside costs nothing.
static int64_t ClampToReach(int64_t v, int size)
{
    int reach = PenReach();
    if (v < -reach)
        return -reach - 1;
    if (v > size - 1 + reach)
        return size + reach;
    return v;
}

void PlotPenRun(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    int64_t stepX = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
    int64_t stepY = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    if (stepX != 0 && stepY != 0)
        return;  // only rows and columns
    x0 = ClampToReach(x0, FieldWidth);
    x1 = ClampToReach(x1, FieldWidth);
    y0 = ClampToReach(y0, FieldHeight);
    y1 = ClampToReach(y1, FieldHeight);
    // A wide pen's run is one stroke; only while a run is drawn.
    static PenStrokeRecord run;
    StartStroke(&run);
    for (int64_t x = x0, y = y0;; x += stepX, y += stepY) {
        AddPenPoint(&run, x, y);
        if (x == x1 && y == y1)
            break;
    }
    FillStroke(&run);
}
