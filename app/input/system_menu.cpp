// The program's items in the system menu and the dispatch of its
// commands. Each command's own file carries it out and moves its own check
// marks; nothing here changes the scene or the settings.
#include "app/input/system_menu.h"
#include "app/commands/about_box.h"
#include "app/commands/capture_commands.h"
#include "app/commands/edit_commands.h"
#include "app/commands/help_box.h"
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/input/file_commands.h"
#include "app/input/shortcuts.h"
#include "app/replay/replay_commands.h"
#include "app/replay/replay_link_commands.h"
#include "display/menu.h"
#include "display/text.h"
#include "display/window.h"
#include "res/resources.h"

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
    // After every other item, so that those keep their places.
    MenuAppendSeparator(menu);
    MenuAppendItem(menu, CmdOpen, LoadText(TextOpen));
    MenuAppendItem(menu, CmdSaveAs, LoadText(TextSaveAs));
    MenuAppendItem(menu, CmdHelp, LoadText(TextHelp));
    ShowShortcuts(menu);
    MarkStartSettings();
}

// The files that carry out commands, each asked in turn; the ids they
// take do not overlap.
static bool (*const CommandRunners[])(int32_t command) = {
    RunSettingCommand, RunEditCommand, RunPlayCommand, RunCaptureCommand, RunReplayCommand,
    RunAboutCommand, RunReplayLinkCommand, RunHelpCommand, RunFileCommand,
};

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
    if (RunCommand(command))
        return 0;
    return DefaultWindowProc(window, message, wParam, lParam);
}

bool RunCommand(int32_t command)
{
    for (auto run : CommandRunners)
        if (run(command))
            return true;
    return false;
}
