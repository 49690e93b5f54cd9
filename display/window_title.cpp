// The window's title, as the application changes it while running.
#include "display/window.h"
#include "display/platform.h"

void SetWindowTitle(const char *title)
{
    if (WindowState.destroyed)
        return;
    SysSetWindowTitle(title);
}
