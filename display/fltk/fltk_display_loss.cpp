// The window or the display taken away from under the program. Xlib's own
// handlers end the process at the first X error or a lost connection,
// and with it the scene since the last save. Here:
// - an X error that says the main window is gone (destroyed by another
//   program, as "xdotool windowclose" does) and its DestroyNotify ask
//   for the end a signal gives: the frame cycle saves the scene, completes
//   a recording and ends;
// - any other X error (a window of another program gone mid-request) is
//   told on standard error and the program goes on;
// - the lost connection saves and ends at once: Xlib ends the process if
//   its handler returns.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <cstdio>
#include <unistd.h>
#include "display/end_request.h"
#include "display/fltk/fltk_shared.h"
#include "display/session.h"

enum {
    // Errors told on standard error; a storm of them says no more.
    ToldErrorLimit = 20
};

// Set by the handlers below; lives to exit.
static struct {
    int told;
    int windowGone;
    int displayLost;
} Loss;

static const char WindowGoneText[] = "the window was destroyed by another program";

// The main window's X id while it is shown, else 0. No request to the
// server: safe inside an error handler.
static Window MainWindowId()
{
    Fl_Window *window = FltkMainWindow();
    return window && window->shown() ? fl_xid(window) : 0;
}

static void LoseWindow()
{
    if (Loss.windowGone++)
        return;
    FltkForgetWindow();
    RequestEnd(WindowGoneText);
}

static int OnXError(Display *display, XErrorEvent *error)
{
    // Only an error that says the window is gone: a refused focus or
    // property on a window that is still there (BadMatch) ends nothing.
    Window main = MainWindowId();
    bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (main != 0 && error->resourceid == main && gone) {
        LoseWindow();
        return 0;
    }
    if (Loss.windowGone || Loss.told >= ToldErrorLimit)
        return 0;
    Loss.told++;
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "vorl: X error %s (request %d.%d, resource 0x%lx); going on\n", text, error->request_code,
            error->minor_code, error->resourceid);
    return 0;
}

// FLTK would hide the window it finds destroyed, and its hide then
// crashes in Xft: the main window's DestroyNotify stops here.
static int WatchDestroy(void *event, void *)
{
    const XEvent *e = (const XEvent *)event;
    if (e->type != DestroyNotify || e->xdestroywindow.window == 0 || e->xdestroywindow.window != MainWindowId())
        return 0;
    LoseWindow();
    return 1;
}

// The X server went away (the session ended, the server was killed).
// Nothing may talk to the server any more, and a second loss on the way
// out just ends the process.
static int LoseDisplay(Display *)
{
    if (Loss.displayLost++)
        _exit(1);
    FltkForgetWindow();
    if (Session.endNow)
        Session.endNow("the connection to the display was lost");
    fprintf(stderr, "vorl: the connection to the display was lost\n");
    _exit(1);
}

bool FltkDisplayLost()
{
    return Loss.displayLost != 0;
}

void FltkWatchDisplayLoss()
{
    // After FLTK's own, which would end the program at once.
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(LoseDisplay);
    Fl::add_system_handler(WatchDestroy, nullptr);
}
