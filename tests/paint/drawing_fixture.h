// The drawing layer as a program's start leaves it. Its records are wiped
// by nothing in a run, so a test that draws, or runs what draws (the gate,
// a mouse stroke, a scene script), starts from here rather than from what
// an earlier test left.
#pragma once
#include "paint/draw.h"
#include "paint/palette_match.h"

inline void ForgetEarlierDrawing()
{
    // A script's pen width would widen every shape.
    SetPenWidth(0);
    // A stamp of an entry served earlier would pick one twin colour over
    // another.
    PutBackServedStamps(ServedStampsRecord());
    // A shape drawn on the window would ask the next pump for a paint.
    DrawState.repaintWanted = 0;
}
