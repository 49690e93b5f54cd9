// The user's settings and their start values.
#include "scene/settings.h"
#include "sim/motion_rules.h"

// Start values. Sizes and speeds are the indexes of their menu items.
enum {
    StartPenSize = 1,     // "Normal"
    StartEraserSize = 2,  // "Big"
    StartSpeed = 4        // "No wait"
};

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
