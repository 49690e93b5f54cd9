// The settings' items and their check marks.
#include "app/commands/setting_commands.h"
#include "app/commands/menu_ids.h"
#include "display/menu.h"
#include "display/window.h"
#include "scene/scene_file.h"

// The five groups whose items each select one value of a setting.
enum MenuGroup { GroupPen, GroupEraser, GroupSpeed, GroupSand1, GroupSand2, GroupCount };

// A group's items take consecutive ids starting at base, one per value from 0 to itemCount-1, so
// the item of value v is base + v.
struct MenuGroupRecord {
    int base;
    int itemCount;
};

// Indexed by MenuGroup, in the same order as the switches in GroupValue and SetGroupValue.
static const MenuGroupRecord MenuGroups[GroupCount] = {
    {CmdPenBase, PenItemCount}, {CmdEraserBase, EraserItemCount},
    {CmdSpeedBase, SpeedItemCount}, {CmdSand1Base, SandItemCount},
    {CmdSand2Base, SandItemCount}};

// The default case serves GroupSand2, so any group number outside the first four reads sandKind2.
static int GroupValue(const SettingsRecord &settings, int group)
{
    switch (group) {
    case GroupPen: return settings.penSize;
    case GroupEraser: return settings.eraserSize;
    case GroupSpeed: return settings.speed;
    case GroupSand1: return settings.sandKind1;
    default: return settings.sandKind2;
    }
}

static void SetGroupValue(int group, int value)
{
    switch (group) {
    case GroupPen: Settings.penSize = value; break;
    case GroupEraser: Settings.eraserSize = value; break;
    // Speed and the sand kinds are int16_t fields, so the item offset is narrowed to fit them.
    case GroupSpeed: Settings.speed = (int16_t)value; break;
    case GroupSand1: Settings.sandKind1 = (int16_t)value; break;
    default: Settings.sandKind2 = (int16_t)value; break;
    }
}

// The group whose items include id, or GroupCount.
static int GroupOfCommand(int32_t id)
{
    // Each range is half-open: with base 10 and 4 items, ids 10 to 13 match and 14 does not. The
    // first matching group wins.
    for (int group = 0; group < GroupCount; group++) {
        int32_t base = MenuGroups[group].base;
        if (id >= base && id < base + MenuGroups[group].itemCount)
            return group;
    }
    return GroupCount;
}

void MarkSettingsOf(const SettingsRecord &settings, bool checked)
{
    MenuHandle menu = SystemMenu();
    for (int group = 0; group < GroupCount; group++)
        MenuCheckItem(menu, MenuGroups[group].base + GroupValue(settings, group), checked);
}

void MarkSettings(bool checked)
{
    MarkSettingsOf(Settings, checked);
}

void MarkStartSettings()
{
    MarkSettings(true);
    if (Settings.drawingEnabled != 0)
        MenuCheckItem(SystemMenu(), CmdDrawingOn, true);
}

void MoveSettingMarks(const SettingsRecord &before)
{
    // The old marks are taken off before the new ones go on, so a value the load left unchanged
    // ends up checked.
    MarkSettingsOf(before, false);
    MarkSettings(true);
}

int LoadSceneImageAndMarks(const uint8_t *image, size_t length)
{
    // Copied before the load so the old values' marks can still be found afterwards.
    SettingsRecord before = Settings;
    int loaded = LoadSceneImage(image, length);
    // Only a result of 1 moves the marks. Any other result leaves them as they were.
    if (loaded == 1)
        MoveSettingMarks(before);
    return loaded;
}

// Moves the group's check mark from the current value to the chosen one.
static void ChooseGroupItem(int group, int32_t id)
{
    MenuHandle menu = SystemMenu();
    int base = MenuGroups[group].base;
    // Choosing the item already checked unchecks it and then checks it again, so it stays checked.
    MenuCheckItem(menu, base + GroupValue(Settings, group), false);
    SetGroupValue(group, id - base);
    MenuCheckItem(menu, id, true);
}

void ChooseSpeed(int speed)
{
    ChooseGroupItem(GroupSpeed, CmdSpeedBase + speed);
}

bool RunSettingCommand(int32_t command)
{
    if (command == CmdDrawingOn) {
        // Flips between 0 and 1, assuming drawingEnabled holds one of those two values.
        Settings.drawingEnabled = 1 - Settings.drawingEnabled;
        MenuCheckItem(SystemMenu(), CmdDrawingOn, Settings.drawingEnabled != 0);
        return true;
    }
    int group = GroupOfCommand(command);
    if (group == GroupCount)
        return false;
    ChooseGroupItem(group, command);
    return true;
}
