// The user's settings and their start values.
#include "scene/settings.h"
#include "sim/motion_rules.h"

SettingsRecord Settings;

// Milliseconds between frames, by speed: "Stop", "Slow", "Normal", "Fast",
// "No wait", then 5-9, which the menu does not offer: only a scene file
// holds them.
static const int FrameDelays[SpeedCount] = { 0, 50, 36, 17, 0, 10, 60, 80, 100, 120 };

// A speed outside 0-9 cannot come from a scene file (loading refuses it);
// should one be set anyway it runs without delay, as "No wait" does,
// rather than read outside the table.
int FrameDelay(int speed)
{
    if (speed < 0 || speed >= SpeedCount)
        return 0;
    return FrameDelays[speed];
}

void ResetSettings()
{
    Settings.drawingEnabled = 1;
    Settings.penSize = StartPenSize;
    Settings.eraserSize = StartEraserSize;
    Settings.speed = StartSpeed;
    Settings.sandKind1 = SandBoiling;
    Settings.sandKind2 = SandNormal;
}
