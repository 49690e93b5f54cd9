// The window's state, the present and the paint copy, destroying the
// window and ending the program.
#include "display/window.h"
#include "display/title_note.h"
#include "display/messages.h"
#include "display/platform.h"

WindowStateRecord WindowState;

void StoreClientSize(int32_t lParam)
{
    WindowState.clientWidth = PointParamX(lParam);
    WindowState.clientHeight = PointParamY(lParam);
}

void NoteFieldChanged()
{
    WindowState.fieldChanged = 1;
}

void PresentSurface()
{
    // Cleared even when minimised: the restore's paint shows it all.
    WindowState.fieldChanged = 0;
    if (WindowState.clientWidth <= 0 || WindowState.clientHeight <= 0)
        return;
    SysBlit(WindowState.clientWidth, WindowState.clientHeight);
    NoteOnScreen();
}

// The paint copies every row of the back buffer, whatever the client
// height, and as many columns as the client is wide.
void PaintWindow()
{
    if (WindowState.clientWidth <= 0)
        return;
    SysBlit(WindowState.clientWidth, ClientHeight);
    NoteOnScreen();
}

void DestroyWindow()
{
    if (WindowState.destroyed)
        return;
    SysDestroyWindow();
    WindowState.destroyed = 1;
    SendWindowMessage(WM_DESTROY, 0, 0);
}

// The back buffer is the Field, which lives to the end of the process, so
// there is nothing to release before leaving.
void ExitProgram()
{
    SysExitProcess(Pump.exitCode);
}

bool ClipToClientArea(int *width, int *height)
{
    if (*width > ClientWidth)
        *width = ClientWidth;
    if (*height > ClientHeight)
        *height = ClientHeight;
    return *width > 0 && *height > 0;
}

void ResetWindowState()
{
    WindowState = WindowStateRecord();
}
