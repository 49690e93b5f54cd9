// What the frame cycle does with a loaded scene, for the scene fuzz
// targets: index the motion tables by the sand kinds and step every grain.
// A setting out of its range reads outside the tables and is caught.
#pragma once
#include <cstdlib>
#include "paint/palette.h"
#include "scene/settings.h"
#include "sim/field.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"

enum { FuzzSteps = 2 };

inline void StepLoadedScene()
{
    if (Settings.speed < 0 || Settings.speed > 9 || Palette.entryCount < 6)
        abort();
    if (Settings.penSize < 0 || Settings.penSize > 2 || Settings.eraserSize < 0 || Settings.eraserSize > 2)
        abort();
    for (int i = 0; i < FuzzSteps; i++)
        StepGrains(Field, ParticleList.entries, ParticleList.count,
                   MotionRules[Settings.sandKind1], MotionRules[Settings.sandKind2]);
}
