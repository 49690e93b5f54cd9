// Wide pen strokes written one span a row. The discs stamped along a chain
// of pen points cover, in each row, one unbroken span: every disc row
// holds the column of its centre, neighbouring points are at most one
// column apart, and the points whose disc reaches a row follow each other
// in the chain. So the span from the leftmost to the rightmost cell that
// any disc gives the row is exactly the cells the stamps would write.
#include "paint/draw_stroke.h"
#include <cmath>

enum {
    // Columns this far out are as good as infinitely far: no disc
    // reaches the Field from there, in either direction.
    FarColumn = 1 << 20,
    // Stands for "no cell" in the sums below without ever overflowing.
    NoCell = 1 << 28
};

static int32_t ClampColumn(int64_t x)
{
    if (x < -FarColumn)
        return -FarColumn;
    if (x > FarColumn)
        return FarColumn;
    return (int32_t)x;
}

void StartStroke(PenStrokeRecord *stroke)
{
    stroke->firstRow = StrokeRows;
    stroke->lastRow = -1;
}

static void ClearRows(PenStrokeRecord *stroke, int from, int to)
{
    for (int i = from; i <= to; i++) {
        stroke->rowLeft[i] = NoCell;
        stroke->rowRight[i] = -NoCell;
    }
}

void AddStrokePoint(PenStrokeRecord *stroke, int64_t x, int64_t y)
{
    int64_t at = y + StrokeMargin;
    if (at < 0 || at >= StrokeRows)
        return;  // no disc from this row reaches the Field
    int i = (int)at;
    if (stroke->firstRow > stroke->lastRow) {
        stroke->firstRow = stroke->lastRow = i;
        ClearRows(stroke, i, i);
    } else if (i < stroke->firstRow) {
        ClearRows(stroke, i, stroke->firstRow - 1);
        stroke->firstRow = i;
    } else if (i > stroke->lastRow) {
        ClearRows(stroke, stroke->lastRow + 1, i);
        stroke->lastRow = i;
    }
    int32_t column = ClampColumn(x);
    if (column < stroke->rowLeft[i])
        stroke->rowLeft[i] = column;
    if (column > stroke->rowRight[i])
        stroke->rowRight[i] = column;
}

void AddPenPoint(PenStrokeRecord *stroke, int64_t x, int64_t y)
{
    if (PenReach() > 0)
        AddStrokePoint(stroke, x, y);
    else
        PlotCell(x, y);
}

// The disc's rows from the bottom up (index k: disc row reach - k),
// with the right side negated so that both sides are minimums: the exact
// columns, and bounds from the round disc the rows are made from, which
// lie below them and are convex in k. Set by FillStroke for its stroke.
static struct {
    int32_t left[2 * StrokeMargin + 1];
    int32_t negRight[2 * StrokeMargin + 1];
    double leftBound[2 * StrokeMargin + 1];
    double negRightBound[2 * StrokeMargin + 1];
    int first, last;  // the rows that hold cells
} Disc;

// The stroke's points negated on the right, and the lower convex hulls of
// both sides: bounds below them, convex in the row. Set by FillStroke.
static struct {
    int32_t negRight[StrokeRows];
    double leftBound[StrokeRows];
    double negRightBound[StrokeRows];
    int vertex[StrokeRows];
} Points;

// Rounding in the bounds must never lift them above the exact values.
static const double BoundSlack = 1e-6;

static void MakeDisc(int reach)
{
    // The disc changes only with the pen width.
    static int madeFor;
    int width = PenWidthInUse();
    if (width == madeFor)
        return;
    madeFor = width;
    int even = width % 2 == 0 ? 1 : 0;
    Disc.first = 2 * reach + 1;
    Disc.last = -1;
    for (int k = 0; k <= 2 * reach; k++) {
        int left, right;
        PenDiscRow(reach - k, &left, &right);
        Disc.left[k] = left <= right ? left : NoCell;
        Disc.negRight[k] = left <= right ? -right : NoCell;
        if (left > right)
            continue;
        // The row's half width u (of the parity of even) has
        // u^2 <= width^2 - v^2; the root of that is the round disc.
        double v = 2.0 * (reach - k) + even;
        double half = sqrt((double)width * width - v * v);
        Disc.leftBound[k] = (-half - even) / 2 - BoundSlack;
        Disc.negRightBound[k] = (-half + even) / 2 - BoundSlack;
        if (k < Disc.first)
            Disc.first = k;
        Disc.last = k;
    }
}

// The lower convex hull of the points (i, value[i]), i = first..last, as
// its height at every i.
static void LowerHull(const int32_t *value, int first, int last, double *hull)
{
    int *vertex = Points.vertex;
    int count = 0;
    for (int i = first; i <= last; i++) {
        while (count >= 2) {
            int a = vertex[count - 2], b = vertex[count - 1];
            int64_t cross = (int64_t)(b - a) * ((int64_t)value[i] - value[a]) -
                            (int64_t)(i - a) * ((int64_t)value[b] - value[a]);
            if (cross > 0)
                break;  // b lies below the chord from a to i: it stays
            count--;
        }
        vertex[count++] = i;
    }
    for (int v = 0; v + 1 < count; v++) {
        int a = vertex[v], b = vertex[v + 1];
        double slope = (double)((int64_t)value[b] - value[a]) / (b - a);
        for (int i = a; i < b; i++)
            hull[i] = value[a] + slope * (i - a) - BoundSlack;
    }
    hull[vertex[count - 1]] = value[vertex[count - 1]] - BoundSlack;
}

// One side of a row: the least value[i] + disc[i + shift] over
// i = first..last, where any result at or below low counts as low and any
// above high as high (the Field clips them). The bounds, convex and below
// the exact sums, lead the search to their lowest point and stop it where
// no exact sum can be smaller any more (sums are whole numbers). The
// lowest point moves little from row to row: *at carries it on.
static int32_t SideOfRow(const int32_t *value, const double *valueBound, const int32_t *disc,
                         const double *discBound, int first, int last, int shift, int32_t low,
                         int32_t high, int *at)
{
    int a = *at < first ? first : (*at > last ? last : *at);
    while (a > first && valueBound[a - 1] + discBound[a - 1 + shift] < valueBound[a] + discBound[a + shift])
        a--;
    while (a < last && valueBound[a + 1] + discBound[a + 1 + shift] < valueBound[a] + discBound[a + shift])
        a++;
    *at = a;
    int32_t best = value[a] + disc[a + shift];
    if (valueBound[a] + discBound[a + shift] > high + 0.5)
        return best;
    for (int i = a - 1; i >= first && best > low; i--) {
        if (valueBound[i] + discBound[i + shift] > best - 0.5)
            break;
        int32_t sum = value[i] + disc[i + shift];
        best = sum < best ? sum : best;
    }
    for (int i = a + 1; i <= last && best > low; i++) {
        if (valueBound[i] + discBound[i + shift] > best - 0.5)
            break;
        int32_t sum = value[i] + disc[i + shift];
        best = sum < best ? sum : best;
    }
    return best;
}

void FillStroke(const PenStrokeRecord *stroke)
{
    if (stroke->firstRow > stroke->lastRow)
        return;
    int reach = PenReach();
    MakeDisc(reach);
    if (Disc.first > Disc.last)
        return;
    int firstRow = stroke->firstRow, lastRow = stroke->lastRow;
    for (int i = firstRow; i <= lastRow; i++)
        Points.negRight[i] = -stroke->rowRight[i];
    LowerHull(stroke->rowLeft, firstRow, lastRow, Points.leftBound);
    LowerHull(Points.negRight, firstRow, lastRow, Points.negRightBound);
    int leftAt = firstRow, rightAt = firstRow;
    for (int y = 0; y < FieldHeight; y++) {
        // Point row i gives row y its disc row Disc[i + shift]; only the
        // point rows whose disc row holds cells count.
        int shift = reach - y - StrokeMargin;
        int first = firstRow > Disc.first - shift ? firstRow : Disc.first - shift;
        int last = lastRow < Disc.last - shift ? lastRow : Disc.last - shift;
        if (first > last)
            continue;
        int32_t left = SideOfRow(stroke->rowLeft, Points.leftBound, Disc.left, Disc.leftBound,
                                 first, last, shift, 0, FieldWidth - 1, &leftAt);
        int32_t right = -SideOfRow(Points.negRight, Points.negRightBound, Disc.negRight,
                                   Disc.negRightBound, first, last, shift, -(FieldWidth - 1), 0, &rightAt);
        if (left <= right)
            FillSpan(y, left, right);
    }
}
