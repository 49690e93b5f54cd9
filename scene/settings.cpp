// The user's settings and their start values.
#include "scene/settings.h"
#include "sim/motion_rules.h"

SettingsRecord Settings;

void ResetSettings()
{
    Settings.drawingEnabled = 1;
    Settings.penSize = StartPenSize;
    Settings.eraserSize = StartEraserSize;
    Settings.speed = StartSpeed;
    Settings.sandKind1 = SandBoiling;
    Settings.sandKind2 = SandNormal;
}
