// The program's entry point: the display, the hidden window and the back
// buffer, then the application.
#include "app/start/win_main.h"
#include "app/start/app_main.h"
#include "display/dialog.h"
#include "paint/draw.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/text.h"
#include "display/window.h"
#include "res/resources.h"

static const ColorValue White = 0xFFFFFF;

// Set once by WinMain; lives to exit.
int ProgramArgCount;
char **ProgramArgs;

int WinMain(int argc, char **argv)
{
    ProgramArgCount = argc;
    ProgramArgs = argv;
    ResetMessages();
    if (!SysOpenDisplay())
        return 1;
    SysCreateWindow(LoadText(TextTitle), WINDOW_CLASS_NAME, ICON_NAME);
    if (!SysCreateBackBuffer()) {
        MessageBoxOk("ERROR", "ERROR");
        return 0;
    }
    // Every cell gets the colour-table entry nearest to white; nothing
    // relies on which one, since a scene overwrites all before the first
    // present.
    DrawBox(0, 0, ClientWidth, ClientHeight, DrawOutline | DrawFill, White);
    AppMain();
}
