// What FLTK's popup menu must not see while it is open.
//
// A pointer move off the menu leaves FLTK's menu loop with no menu
// current (its index -1); a BackSpace or Shift+Tab then looks that
// index up and crashes. So moves that do not land inside a menu, away
// from its edges where FLTK finds no item, never reach the menu: the item
// last pointed at stays lit, as the keyboard left it. A release off the
// menu, which chose nothing there, now closes the menu as a press off it
// does.
//
// A button already held when the menu opened (a drag under way) belongs
// to that drag: its release must not choose the item under the pointer.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include "display/fltk/fltk_shared.h"

enum {
    // FLTK finds no item this close to a menu's left and bottom edges.
    MenuEdgeMargin = 4
};

// Set while a popup is open by FltkGuardMenu; lives to exit.
static struct {
    int heldAtOpen;  // FL_BUTTON1 / FL_BUTTON3: releases to keep from the menu
} Guard;

enum PointerPlace { OffTheMenus, OnAnEdge, OnTheItems };

// Where a screen position lies against the open menu windows.
static PointerPlace PlaceOf(int x, int y)
{
    PointerPlace place = OffTheMenus;
    for (Fl_Window *w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (!w->menu_window() || !w->shown())
            continue;
        int left = w->x_root(), top = w->y_root();
        if (x < left || x >= left + w->w() || y < top || y >= top + w->h())
            continue;
        if (x >= left + MenuEdgeMargin && y < top + w->h() - MenuEdgeMargin)
            return OnTheItems;
        place = OnAnEdge;
    }
    return place;
}

static int ButtonBit(int button)
{
    if (button == FL_LEFT_MOUSE)
        return FL_BUTTON1;
    if (button == FL_RIGHT_MOUSE)
        return FL_BUTTON3;
    return 0;
}

static int MenuDispatch(int event, Fl_Window *window)
{
    switch (event) {
    case FL_MOVE:
    case FL_DRAG:
    case FL_ENTER:
        if (PlaceOf(Fl::event_x_root(), Fl::event_y_root()) != OnTheItems)
            return 1;
        break;
    case FL_RELEASE: {
        int bit = ButtonBit(Fl::event_button());
        if (Guard.heldAtOpen & bit) {
            Guard.heldAtOpen &= ~bit;
            Fl::pushed(nullptr);  // as FLTK's own release would
            return 1;
        }
        if (PlaceOf(Fl::event_x_root(), Fl::event_y_root()) != OffTheMenus)
            break;
        // The release of the click that opened the menu leaves it open.
        if (Fl::event_is_click())
            return 1;
        Fl::pushed(nullptr);
        return Fl::grab() ? Fl::grab()->handle(FL_PUSH) : 1;
    }
    default:
        break;
    }
    return Fl::handle_(event, window);
}

void FltkGuardMenu(bool open)
{
    if (!open) {
        Fl::event_dispatch(nullptr);
        Guard.heldAtOpen = 0;
        return;
    }
    // The buttons held now, from the server: the last event may be older.
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &x, &y, &mask);
    Guard.heldAtOpen = ((mask & Button1Mask) ? FL_BUTTON1 : 0) | ((mask & Button3Mask) ? FL_BUTTON3 : 0);
    Fl::event_dispatch(MenuDispatch);
}
