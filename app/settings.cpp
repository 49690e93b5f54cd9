#include "app/settings.h"

SettingsRecord Settings;

void ResetSettings()
{
    Settings.drawingEnabled = 1;
    Settings.penSize = 1;
    Settings.eraserSize = 2;
    Settings.speed = 4;
    Settings.sandKind1 = 3;
    Settings.sandKind2 = 0;
}
