// Lines: one cell wide from the start to just before the end, or pen
// strokes with round ends.
#include "paint/draw.h"
#include "paint/draw_plot.h"
#include "paint/draw_stroke.h"
#include "sim/field.h"

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 WideInt;

// The points of a wide line; only while DrawLine runs.
static PenStrokeRecord LineStroke;

// Steps k = 0..steps along the major axis (the one with the larger
// difference); the minor coordinate is the exact line rounded to the
// nearest cell, a tie rounding away from the start. Only the steps whose
// pen can reach the Field are visited, so even a line with far-away
// ends costs at most a few hundred steps.
static void TraceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool withEnd)
{
    int64_t dx = x2 - x1, dy = y2 - y1;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t major1 = xMajor ? x1 : y1, minor1 = xMajor ? y1 : x1;
    int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    int64_t majorStep = dMajor < 0 ? -1 : 1, minorStep = dMinor < 0 ? -1 : 1;
    int64_t steps = dMajor < 0 ? -dMajor : dMajor;
    int64_t rise = dMinor < 0 ? -dMinor : dMinor;
    int64_t size = xMajor ? FieldWidth : FieldHeight;
    int64_t reach = PenReach();

    // Steps whose major coordinate lies within reach of the Field.
    int64_t first = majorStep > 0 ? -reach - major1 : major1 - (size - 1) - reach;
    int64_t last = majorStep > 0 ? size - 1 + reach - major1 : major1 + reach;
    if (first < 0)
        first = 0;
    if (last > (withEnd ? steps : steps - 1))
        last = withEnd ? steps : steps - 1;

    // offset = (2 k rise + steps) / (2 steps), divided once and then kept
    // up step by step: rise <= steps, so each step carries at most once.
    if (first > last)
        return;
    WideInt numerator = (WideInt)2 * first * rise + steps;
    int64_t offset = (int64_t)(numerator / ((WideInt)2 * steps));
    int64_t remainder = (int64_t)(numerator % ((WideInt)2 * steps));
    for (int64_t k = first; k <= last; k++) {
        if (k > first) {
            remainder += 2 * rise;
            if (remainder >= 2 * steps) {
                remainder -= 2 * steps;
                offset++;
            }
        }
        int64_t major = major1 + k * majorStep;
        int64_t minor = minor1 + offset * minorStep;
        if (xMajor)
            AddPenPoint(&LineStroke, major, minor);
        else
            AddPenPoint(&LineStroke, minor, major);
    }
}

// A line from a point to itself draws nothing, whatever the pen.
void DrawLine(int x1, int y1, int x2, int y2, ColorValue color)
{
    BeginShape(DrawOutline, color);
    if (x1 != x2 || y1 != y2) {
        StartStroke(&LineStroke);
        TraceLine(x1, y1, x2, y2, PenWidthInUse() > 1);
        FillStroke(&LineStroke);
    }
    EndShape();
}
