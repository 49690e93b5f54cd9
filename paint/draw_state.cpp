// The drawing state of the layer and its two setters.
#include "paint/draw.h"

// Drawing state, for the whole run. Wiped by nothing; the draw-on-window
// flag starts at 1 and the pen width at 0 (one cell).
DrawStateRecord DrawState = {1, 0, 0, 0, 0};

int64_t DrawSteps;

int SetPenWidth(int width)
{
    // Kept as given; widths below 1 draw one cell wide (PenWidthInUse).
    DrawState.penWidth = width;
    return width;
}

void SetDrawOnWindow(int flag)
{
    DrawState.drawOnWindow = flag;
}
