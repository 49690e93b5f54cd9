// The drawing layer as a program's start leaves it. Its records are wiped
// by nothing in a run, so a test that draws, or runs what draws (the gate,
// a mouse stroke, a scene script), starts from here rather than from what
// an earlier test left.
#pragma once
#include <cstring>
#include "paint/draw.h"
#include "paint/palette.h"
#include "paint/palette_match.h"
#include "paint/palette_realize.h"

inline void ForgetEarlierDrawing()
{
    // No palette: the colours a shape is drawn in decide the cell bytes
    // it writes.
    memset(&Palette, 0, sizeof Palette);
    memset(&RealizedPalette, 0, sizeof RealizedPalette);
    // A script's pen width would widen every shape.
    SetPenWidth(0);
    // A stamp of an entry served earlier would pick one twin colour over
    // another.
    PutBackServedStamps(ServedStampsRecord());
    // A shape drawn on the window would ask the next pump for a paint.
    DrawState.repaintWanted = 0;
}
