// What FLTK's popup menu must not see while it is open.
//
// A pointer move off the menu leaves FLTK's menu loop with no menu
// current (its index -1); a BackSpace or Shift+Tab then looks that
// index up and crashes. So moves that do not land inside a menu, away
// from its edges where FLTK finds no item, never reach the menu: the item
// last pointed at stays lit, as the keyboard left it. A release off the
// menu, which chose nothing there, now closes the menu as a press off it
// does.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include "display/backend_fltk_shared.h"

enum {
    // FLTK finds no item this close to a menu's left and bottom edges.
    MenuEdgeMargin = 4
};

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

static int MenuDispatch(int event, Fl_Window *window)
{
    switch (event) {
    case FL_MOVE:
    case FL_DRAG:
    case FL_ENTER:
        if (PlaceOf(Fl::event_x_root(), Fl::event_y_root()) != OnTheItems)
            return 1;
        break;
    case FL_RELEASE:
        if (PlaceOf(Fl::event_x_root(), Fl::event_y_root()) != OffTheMenus)
            break;
        // The release of the click that opened the menu leaves it open.
        if (Fl::event_is_click())
            return 1;
        Fl::pushed(nullptr);
        return Fl::grab() ? Fl::grab()->handle(FL_PUSH) : 1;
    default:
        break;
    }
    return Fl::handle_(event, window);
}

void FltkGuardMenu(bool open)
{
    Fl::event_dispatch(open ? MenuDispatch : nullptr);
}
