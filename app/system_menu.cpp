// The program's items in the system menu, the commands they carry out and
// the About box's procedure.
#include "app/system_menu.h"
#include "app/button_face.h"
#include "app/capture_commands.h"
#include "app/menu_ids.h"
#include "scene/settings.h"
#include "app/undo.h"
#include "app/mouse_draw.h"
#include "app/play_commands.h"
#include "app/shortcuts.h"
#include "display/menu.h"
#include "display/text.h"
#include "display/window.h"
#include "res/resources.h"
#include "scene/new_scene.h"

// The five groups whose items each select one value of a setting.
enum MenuGroup { GroupPen, GroupEraser, GroupSpeed, GroupSand1, GroupSand2, GroupCount };

struct MenuGroupRecord {
    int base;
    int itemCount;
};

static const MenuGroupRecord MenuGroups[GroupCount] = {
    {CmdPenBase, PenItemCount}, {CmdEraserBase, EraserItemCount},
    {CmdSpeedBase, SpeedItemCount}, {CmdSand1Base, SandItemCount},
    {CmdSand2Base, SandItemCount}};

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
    case GroupSpeed: Settings.speed = (int16_t)value; break;
    case GroupSand1: Settings.sandKind1 = (int16_t)value; break;
    default: Settings.sandKind2 = (int16_t)value; break;
    }
}

// The group whose items include id, or GroupCount.
static int GroupOfCommand(int32_t id)
{
    for (int group = 0; group < GroupCount; group++) {
        int32_t base = MenuGroups[group].base;
        if (id >= base && id < base + MenuGroups[group].itemCount)
            return group;
    }
    return GroupCount;
}

// A popup of count string items: ids from idBase, texts from textBase.
static MenuHandle BuildPopup(int idBase, int textBase, int count)
{
    MenuHandle popup = MenuCreatePopup();
    for (int i = 0; i < count; i++)
        MenuAppendItem(popup, idBase + i, LoadText(textBase + i));
    return popup;
}

void BuildSystemMenu()
{
    MenuHandle menu = SystemMenu();
    MenuHandle pen = BuildPopup(CmdPenBase, TextPenBase, PenItemCount);
    MenuHandle eraser = BuildPopup(CmdEraserBase, TextEraserBase, EraserItemCount);
    MenuHandle sand1 = BuildPopup(CmdSand1Base, TextSandBase, SandItemCount);
    MenuHandle sand2 = BuildPopup(CmdSand2Base, TextSandBase, SandItemCount);
    MenuHandle speed = BuildPopup(CmdSpeedBase, TextSpeedBase, SpeedItemCount);

    MenuAppendSeparator(menu);
    MenuAppendItem(menu, CmdDrawingOn, LoadText(TextDrawingOn));
    MenuAppendItem(menu, CmdClear, LoadText(TextClear));
    MenuAppendPopup(menu, pen, LoadText(TextPen));
    MenuAppendPopup(menu, eraser, LoadText(TextEraser));
    MenuAppendPopup(menu, sand1, LoadText(TextSand1));
    MenuAppendPopup(menu, sand2, LoadText(TextSand2));
    MenuAppendPopup(menu, speed, LoadText(TextSpeed));
    MenuAppendSeparator(menu);
    MenuAppendItem(menu, CmdAbout, LoadText(TextAbout));
    AppendPlayItems(menu);
    ShowShortcuts(menu);

    MarkSettings(true);
    if (Settings.drawingEnabled != 0)
        MenuCheckItem(menu, CmdDrawingOn, true);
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

void MoveSettingMarks(const SettingsRecord &before)
{
    MarkSettingsOf(before, false);
    MarkSettings(true);
}

// Moves the group's check mark from the current value to the chosen one.
static void ChooseGroupItem(int group, int32_t id)
{
    MenuHandle menu = SystemMenu();
    int base = MenuGroups[group].base;
    MenuCheckItem(menu, base + GroupValue(Settings, group), false);
    SetGroupValue(group, id - base);
    MenuCheckItem(menu, id, true);
}

void ChooseSpeed(int speed)
{
    ChooseGroupItem(GroupSpeed, CmdSpeedBase + speed);
}

int32_t OnSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    // The whole wParam counts: no bits are masked off.
    int32_t command = (int32_t)wParam;
    NoteRunningSpeed();
    // The open menu takes the button's release; a drag left running would
    // draw with no button held.
    uint32_t systemCommand = wParam & SystemCommandMask;
    if (systemCommand == SC_KEYMENU || systemCommand == SC_MOUSEMENU)
        EndAnyDrag();
    if (CarryOutCaptureCommand(command))
        return 0;
    switch (command) {
    case CmdClear:
        RecordUndoStep();
        BuildNewScene();
        PresentFrame();
        return 0;
    case CmdDrawingOn:
        Settings.drawingEnabled = 1 - Settings.drawingEnabled;
        MenuCheckItem(SystemMenu(), CmdDrawingOn, Settings.drawingEnabled != 0);
        return 0;
    case CmdAbout:
        DialogBoxRun(ABOUT_DIALOG_NAME, AboutDlgProc);
        return 0;
    default:
        break;
    }
    int group = GroupOfCommand(command);
    if (group != GroupCount) {
        ChooseGroupItem(group, command);
        return 0;
    }
    if (RunPlayCommand(command))
        return 0;
    return DefaultWindowProc(window, message, wParam, lParam);
}

int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t)
{
    switch (message) {
    case WM_COMMAND:
        // Only the "OK" button (also pressed by Enter); the cancel command
        // of Escape is not handled, so Escape leaves the box open.
        if (wParam == AboutOkId)
            EndDialog(dialog, 0);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return ButtonFaceBrush.handle;
    default:
        return 0;
    }
}
