// vorl_close_request [--window-manager] WINDOW: asks a window to close.
// Plain, it sends the WM_DELETE_WINDOW client message a window manager
// sends for the close box, for the tests that run without one. With
// --window-manager it asks the running window manager to close the window
// (_NET_CLOSE_WINDOW to the root, as a task bar does), which then sends
// its own close request.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// _NET_CLOSE_WINDOW's source indication: a pager or task bar.
enum { SourcePager = 2 };

int main(int argc, char **argv)
{
    bool throughManager = argc == 3 && strcmp(argv[1], "--window-manager") == 0;
    if (argc != 2 && !throughManager) {
        fprintf(stderr, "usage: vorl_close_request [--window-manager] WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "vorl_close_request: cannot open display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[argc - 1], nullptr, 0);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    event.xclient.data.l[1] = CurrentTime;
    if (throughManager) {
        event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = SourcePager;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XCloseDisplay(display);
    return 0;
}
