// A minimised window that stays mapped. Most window managers unmap a
// window they minimise, which FLTK tells as FL_HIDE; some keep it mapped
// (for live thumbnails) and say so only in its properties: WM_STATE
// Iconic, or _NET_WM_STATE holding _NET_WM_STATE_HIDDEN. Either way the
// window cannot be seen, and the frames are not presented.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include "display/fltk/fltk_shared.h"

// The atoms, asked for once; whether the properties said hidden last.
// Set by FltkWatchHidden; lives to exit.
static struct {
    Atom wmState, netWmState, netWmStateHidden;
    int hidden;
} Hidden;

// The 32-bit items of a window property, at most limit of them, in
// items (count in *count); null when there are none. XFree frees them.
static unsigned char *PropertyItems(Window window, Atom property, long limit, unsigned long *count)
{
    Atom type;
    int format;
    unsigned long after;
    unsigned char *data = nullptr;
    *count = 0;
    if (XGetWindowProperty(fl_display, window, property, 0, limit, False, AnyPropertyType, &type, &format,
                           count, &after, &data) != Success)
        return nullptr;
    if (data && format != 32) {
        XFree(data);
        data = nullptr;
        *count = 0;
    }
    return data;
}

static bool StateIsIconic(Window window)
{
    unsigned long count;
    unsigned char *data = PropertyItems(window, Hidden.wmState, 1, &count);
    bool iconic = data && count >= 1 && ((long *)data)[0] == IconicState;
    if (data)
        XFree(data);
    return iconic;
}

static bool NetStateIsHidden(Window window)
{
    unsigned long count;
    unsigned char *data = PropertyItems(window, Hidden.netWmState, 64, &count);
    bool hidden = false;
    for (unsigned long i = 0; data && i < count; i++)
        hidden |= ((Atom *)data)[i] == Hidden.netWmStateHidden;
    if (data)
        XFree(data);
    return hidden;
}

static int PropertyHandler(void *event, void *)
{
    const XEvent *e = (const XEvent *)event;
    if (e->type != PropertyNotify)
        return 0;
    Fl_Window *window = FltkMainWindow();
    if (!window || !window->shown() || e->xproperty.window != fl_xid(window))
        return 0;
    if (e->xproperty.atom != Hidden.wmState && e->xproperty.atom != Hidden.netWmState)
        return 0;
    Window xid = fl_xid(window);
    int hidden = StateIsIconic(xid) || NetStateIsHidden(xid) ? 1 : 0;
    if (hidden != Hidden.hidden) {
        Hidden.hidden = hidden;
        FltkSendClientSize(hidden != 0);
        // Shown again without a new map, there may be no expose either.
        if (!hidden)
            window->redraw();
    }
    return 0;  // FLTK sees the event too
}

void FltkWatchHidden()
{
    Hidden.wmState = XInternAtom(fl_display, "WM_STATE", False);
    Hidden.netWmState = XInternAtom(fl_display, "_NET_WM_STATE", False);
    Hidden.netWmStateHidden = XInternAtom(fl_display, "_NET_WM_STATE_HIDDEN", False);
    Fl::add_system_handler(PropertyHandler, nullptr);
}
