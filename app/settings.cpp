// The user's settings: their start values and their check marks in the
// system menu.
#include "app/settings.h"
#include "app/menu_ids.h"
#include "display/menu.h"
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

void MarkSettings(bool checked)
{
    MenuHandle menu = SystemMenu();
    MenuCheckItem(menu, CmdPenBase + Settings.penSize, checked);
    MenuCheckItem(menu, CmdEraserBase + Settings.eraserSize, checked);
    MenuCheckItem(menu, CmdSpeedBase + Settings.speed, checked);
    MenuCheckItem(menu, CmdSand1Base + Settings.sandKind1, checked);
    MenuCheckItem(menu, CmdSand2Base + Settings.sandKind2, checked);
}
