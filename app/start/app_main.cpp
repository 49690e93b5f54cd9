// Start-up: from the hidden window to the running frame cycle.
#include "app/start/app_main.h"
#include <ctime>
#include "app/commands/button_face.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/input/scene_commands.h"
#include "app/commands/setting_commands.h"
#include "app/input/shortcuts.h"
#include "app/input/mouse_wheel.h"
#include "app/input/system_menu.h"
#include "app/start/frame_cycle.h"
#include "app/scenes/program_end.h"
#include "app/scenes/scene_select.h"
#include "app/scenes/session_answers.h"
#include "app/start/command_line.h"
#include "app/start/win_main.h"
#include "app/start/data_folder.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link_commands.h"
#include "app/replay/replay_player.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/window.h"
#include "paint/draw.h"
#include "scene/colors.h"
#include "scene/settings.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

void RegisterHandlers()
{
    RegisterMessageHandler(WM_DROPFILES, OnDropFiles);
    RegisterMessageHandler(WM_CLOSE, OnClose);
    RegisterMessageHandler(WM_SYSCOMMAND, OnSysCommand);
    RegisterMessageHandler(WM_RBUTTONDOWN, OnRightButtonDown);
    RegisterMessageHandler(WM_RBUTTONUP, OnRightButtonUp);
    RegisterMessageHandler(WM_LBUTTONDOWN, OnLeftButtonDown);
    RegisterMessageHandler(WM_LBUTTONUP, OnLeftButtonUp);
    RegisterMessageHandler(WM_MOUSEMOVE, OnMouseMove);
    RegisterMessageHandler(WM_MOUSEWHEEL, OnMouseWheel);
    RegisterMessageHandler(WM_KEYDOWN, OnKeyDown);
    RegisterMessageHandler(WM_PASTE, OnPaste);
    SetDispatchObserver(ObserveDispatch);
}

void StartUp()
{
    SysAcceptDrops(true);
    CreateButtonFaceBrush();
    // The window opens at its zoom's size.
    ChooseStartZoom(CommandLine.zoom);
    SysShowWindow();
    SysUpdateWindow();
    ResetSettings();
    // The menu's marks must exist before a loaded scene moves them.
    BuildSystemMenu();
    RegisterHandlers();
    AnswerSession();
    BuildMotionRules();
    // The grain storage (ParticleList) is a static record: nothing to get.
    SeedRandom((unsigned)time(nullptr));
    SetDrawOnWindow(0);
    // A new scene draws in palette colours, so the palette comes first.
    UseColorSet();
    // A replay is no scene file: it plays over "Default.vorl", whose scene
    // its own start replaces while it plays.
    bool replayNamed = ProgramArgCount == 2 && ProgramArgs[1] != nullptr && LooksLikeReplay(ProgramArgs[1]);
    ChooseSceneFile(replayNamed ? 1 : ProgramArgCount, ProgramArgs);
    SettingsRecord before = Settings;
    if (DesktopStart.problem[0])
        RefuseSceneFileName(DesktopStart.problem);
    if (replayNamed)
        OpenReplayInWindow(ProgramArgs[1]);
    LoadStartScene();
    MoveSettingMarks(before);
    PresentSurface();
}

void AppMain()
{
    StartUp();
    // Here rather than in StartUp: the tests that start the program in
    // their own process keep Ctrl+C.
    CatchEndRequests();
    RunFrames();
}
