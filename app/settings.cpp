#include "app/settings.h"
#include "app/menu_ids.h"
#include "display/menu.h"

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

void MarkSettings(bool checked)
{
    MenuHandle menu = SystemMenu();
    MenuCheckItem(menu, CmdPenBase + Settings.penSize, checked);
    MenuCheckItem(menu, CmdEraserBase + Settings.eraserSize, checked);
    MenuCheckItem(menu, CmdSpeedBase + Settings.speed, checked);
    MenuCheckItem(menu, CmdSand1Base + Settings.sandKind1, checked);
    MenuCheckItem(menu, CmdSand2Base + Settings.sandKind2, checked);
}
