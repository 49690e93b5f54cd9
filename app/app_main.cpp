// Start-up: from the hidden window to the running frame cycle.
#include "app/win_main.h"
#include "app/app_main.h"
#include "app/button_face.h"
#include "app/command_line.h"
#include "app/mouse_draw.h"
#include "app/play_commands.h"
#include "app/replay_journal.h"
#include "app/scene_select.h"
#include "app/session_answers.h"
#include "scene/settings.h"
#include "app/shortcuts.h"
#include "app/system_menu.h"
#include "paint/draw.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/window.h"
#include "scene/colors.h"
#include "app/frames.h"
#include "sim/motion_rules.h"
#include "sim/random.h"
#include <ctime>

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
    RegisterMessageHandler(WM_KEYDOWN, OnKeyDown);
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
    ChooseSceneFile(ProgramArgCount, ProgramArgs);
    LoadStartScene();
    PresentSurface();
}

void AppMain()
{
    StartUp();
    RunFrames();
}
