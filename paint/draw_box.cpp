// Boxes: outline, fill, or both.
#include "paint/draw.h"
#include "paint/draw_plot.h"

// An empty box (no width or no height) draws nothing. The outline
// covers rows top and bottom - 1 and columns left and right - 1; a fill
// without the pen stops one cell short of the right and bottom edge, with
// the pen it covers everything the outline encloses.
void DrawBox(int left, int top, int right, int bottom, int mode, ColorValue color)
{
    BeginShape(mode, color);
    ShapeBoxRecord box;
    if (OrderCorners(left, top, right, bottom, &box)) {
        int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
        if (mode & DrawFill) {
            int64_t shrink = (mode & DrawOutline) ? 1 : 2;
            FillCells(l, t, r - shrink, b - shrink);
        }
        if (mode & DrawOutline) {
            PlotPenRun(l, t, r - 1, t);
            PlotPenRun(l, b - 1, r - 1, b - 1);
            PlotPenRun(l, t, l, b - 1);
            PlotPenRun(r - 1, t, r - 1, b - 1);
        }
    }
    EndShape();
}
