// The system menu as a popup of our own: plain borderless FLTK windows,
// one per open level, built from the menu model each time it opens, with
// a loop of its own. FLTK's menu code is never reached: twice it crashed
// on input it did not expect.
//
// Keys: Up and Down move the highlight up to the ends, Tab and Shift+Tab
// round them, Right and Return
// open a submenu, Left and BackSpace go back to its parent, Return
// chooses, Escape, F10 and the menu key close the menu. The mouse: moving
// highlights (and opens a submenu), a release on an item chooses it, a
// press off the menu closes it. A button already held when the menu
// opened belongs to what it did before (a drag): its release chooses
// nothing, except the middle button's once the pointer has moved, so that
// pressing it, dragging onto an item and letting go chooses that item.
// An end request (a signal, the window lost) closes the menu at once.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>
#include <cstdlib>
#include "display/end_request.h"
#include "display/fltk/fltk_popup.h"
#include "display/fltk/fltk_shared.h"
#include "display/platform.h"

enum {
    // How far the pointer goes from where the menu opened before the
    // opening button's release counts as a choice.
    MoveThreshold = 4
};

class PopupWindow : public Fl_Double_Window {
public:
    PopupWindow(int depth) : Fl_Double_Window(1, 1), depth_(depth)
    {
        set_override();
        end();
    }
    void draw() override;
    int handle(int event) override;

private:
    int depth_;
};

// The open menu. Set up by SysTrackPopupMenu; its windows are made on
// first use and kept hidden between menus; lives to exit.
static struct {
    PopupLevel levels[PopupMaxLevels];
    PopupMetrics metrics;
    int open;      // levels shown
    int focus;     // the level the keys act on
    int tracking;
    int done;
    int chosen;    // the chosen command id, 0 for none
    int pressed;   // FL_BUTTON* pressed while the menu was open
    int openX, openY, moved;
    int pointerX, pointerY;  // where the last move left the pointer
    int changing;  // inside Light: its hides and shows send moves
} Popup;

void PopupWindow::draw()
{
    if (depth_ < Popup.open)
        DrawPopupLevel(Popup.levels[depth_], Popup.metrics);
}

static void FillRows(PopupLevel &level, MenuHandle menu)
{
    level.menu = menu;
    level.rowCount = 0;
    level.lit = -1;
    const MenuRecord *record = MenuContents(menu);
    for (int i = 0; record && i < record->itemCount; i++) {
        if (record->items[i].kind == MenuItemSeparator) {
            if (level.rowCount > 0)
                level.dividerAfter[level.rowCount - 1] = 1;
            continue;
        }
        level.itemOfRow[level.rowCount] = i;
        level.dividerAfter[level.rowCount] = 0;
        level.rowCount++;
    }
}

// Keeps the span [*at, *at + size) inside [low, high), the start first.
static void FitSpan(int *at, int size, int low, int high)
{
    if (*at + size > high)
        *at = high - size;
    if (*at < low)
        *at = low;
}

// Shows level depth with its top-left corner near x, y; a submenu that
// does not fit on the right of its parent goes to the left of it.
static void ShowLevel(int depth, MenuHandle menu, int x, int y, int parentLeft)
{
    PopupLevel &level = Popup.levels[depth];
    FillRows(level, menu);
    SizePopupLevel(level, Popup.metrics);
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, x, y);
    if (depth > 0 && x + level.w > sx + sw)
        x = parentLeft - level.w;
    FitSpan(&x, level.w, sx, sx + sw);
    FitSpan(&y, level.h, sy, sy + sh);
    level.x = x;
    level.y = y;
    if (!level.window)
        level.window = new PopupWindow(depth);
    level.window->resize(x, y, level.w, level.h);
    Popup.open = depth + 1;
    level.window->show();
    level.window->redraw();
}

static void CloseLevelsFrom(int depth)
{
    for (int i = Popup.open - 1; i >= depth && i > 0; i--)
        Popup.levels[i].window->hide();
    if (depth < Popup.open)
        Popup.open = depth > 1 ? depth : 1;
    if (Popup.focus >= Popup.open)
        Popup.focus = Popup.open - 1;
}

static void OpenSubmenu(int depth, int row)
{
    const MenuItemRecord *item = PopupItemOfRow(Popup.levels[depth], row);
    if (!item || item->kind != MenuItemPopup || depth + 1 >= PopupMaxLevels)
        return;
    const PopupLevel &parent = Popup.levels[depth];
    int top = parent.y + row * Popup.metrics.rowHeight;
    ShowLevel(depth + 1, item->popup, parent.x + parent.w - Popup.metrics.frame, top, parent.x);
}

static void LightNow(int depth, int row);

// Highlights a row; a submenu item shows its submenu, any other row
// closes the deeper levels.
static void Light(int depth, int row)
{
    Popup.changing++;
    LightNow(depth, row);
    Popup.changing--;
}

static void LightNow(int depth, int row)
{
    PopupLevel &level = Popup.levels[depth];
    if (level.lit != row) {
        level.lit = row;
        level.window->redraw();
    }
    const MenuItemRecord *item = PopupItemOfRow(level, row);
    bool submenu = item && item->kind == MenuItemPopup;
    if (submenu && Popup.open > depth + 1 && Popup.levels[depth + 1].menu == item->popup)
        return;
    CloseLevelsFrom(depth + 1);
    if (submenu)
        OpenSubmenu(depth, row);
}

static void Unlight(int depth)
{
    PopupLevel &level = Popup.levels[depth];
    if (level.lit >= 0) {
        level.lit = -1;
        level.window->redraw();
    }
}

static void Finish(int chosen)
{
    Popup.chosen = chosen;
    Popup.done = 1;
}

// Return or Right on the focused level's highlighted row.
static void Activate(bool chooses)
{
    PopupLevel &level = Popup.levels[Popup.focus];
    const MenuItemRecord *item = PopupItemOfRow(level, level.lit);
    if (!item)
        return;
    if (item->kind == MenuItemPopup) {
        Light(Popup.focus, level.lit);
        if (Popup.open > Popup.focus + 1) {
            Popup.focus++;
            Light(Popup.focus, 0);
        }
    } else if (chooses) {
        Finish(item->id);
    }
}

// The arrows stop at the first and the last row; Tab and Shift+Tab go
// round.
static void Step(int by, bool wrap)
{
    PopupLevel &level = Popup.levels[Popup.focus];
    int count = level.rowCount;
    if (count == 0)
        return;
    int row = level.lit < 0 ? (by > 0 ? 0 : count - 1) : level.lit + by;
    if (row < 0 || row >= count)
        row = wrap ? (row + count) % count : level.lit;
    Light(Popup.focus, row);
}

static int HandleKey()
{
    int key = Fl::event_key();
    bool shift = (Fl::event_state() & FL_SHIFT) != 0;
    switch (key) {
    case FL_Up:
        Step(-1, false);
        break;
    case FL_Down:
        Step(1, false);
        break;
    case FL_Tab:
        Step(shift ? -1 : 1, true);
        break;
    case FL_Home:
        Light(Popup.focus, 0);
        break;
    case FL_End:
        Light(Popup.focus, Popup.levels[Popup.focus].rowCount - 1);
        break;
    case FL_Right:
        Activate(false);
        break;
    case FL_Enter:
    case FL_KP_Enter:
        Activate(true);
        break;
    case FL_Left:
    case FL_BackSpace:
        if (Popup.focus > 0) {
            Unlight(Popup.focus);
            Popup.focus--;
        }
        break;
    case FL_Escape:
    case FL_Menu:
    case FL_F + 10:
        Finish(0);
        break;
    default:
        break;
    }
    return 1;
}

// The level and row under a point of the screen, deepest level first.
// *onMenu tells whether the point is on a menu at all (rows or frame).
static bool RowAt(int x, int y, int *depth, int *row, bool *onMenu)
{
    *onMenu = false;
    for (int d = Popup.open - 1; d >= 0; d--) {
        const PopupLevel &level = Popup.levels[d];
        if (x < level.x || x >= level.x + level.w || y < level.y || y >= level.y + level.h)
            continue;
        *onMenu = true;
        int inside = y - level.y - Popup.metrics.frame;
        if (inside < 0 || x < level.x + Popup.metrics.frame || x >= level.x + level.w - Popup.metrics.frame)
            return false;
        int r = inside / Popup.metrics.rowHeight;
        if (r >= level.rowCount)
            return false;
        *depth = d;
        *row = r;
        return true;
    }
    return false;
}

static void NoteMove(int x, int y)
{
    if (abs(x - Popup.openX) > MoveThreshold || abs(y - Popup.openY) > MoveThreshold)
        Popup.moved = 1;
}

static int ButtonBit(int button)
{
    switch (button) {
    case FL_LEFT_MOUSE: return FL_BUTTON1;
    case FL_MIDDLE_MOUSE: return FL_BUTTON2;
    case FL_RIGHT_MOUSE: return FL_BUTTON3;
    default: return 0;
    }
}

static int HandleMouse(int event)
{
    int x = Fl::event_x_root(), y = Fl::event_y_root();
    if (Popup.changing)
        return 1;
    NoteMove(x, y);
    int depth = 0, row = -1;
    bool onMenu;
    bool onRow = RowAt(x, y, &depth, &row, &onMenu);
    if (event == FL_MOVE || event == FL_DRAG) {
        // FLTK also sends a move when a window hides, where the pointer
        // was: only a pointer that moved takes the highlight from the
        // keys.
        bool moved = x != Popup.pointerX || y != Popup.pointerY;
        Popup.pointerX = x;
        Popup.pointerY = y;
        if (onRow && moved) {
            Popup.focus = depth;
            Light(depth, row);
        }
        return 1;
    }
    int bit = ButtonBit(Fl::event_button());
    if (event == FL_PUSH) {
        if (!onMenu) {
            Finish(0);
            return 1;
        }
        Popup.pressed |= bit;
        if (onRow) {
            Popup.focus = depth;
            Light(depth, row);
        }
        return 1;
    }
    // A release whose press came before the menu opened.
    if (!(Popup.pressed & bit) && !(bit == FL_BUTTON2 && Popup.moved))
        return 1;
    Popup.pressed &= ~bit;
    const MenuItemRecord *item = onRow ? PopupItemOfRow(Popup.levels[depth], row) : nullptr;
    if (item && item->kind == MenuItemString)
        Finish(item->id);
    else if (!onMenu)
        Finish(0);
    return 1;
}

int PopupWindow::handle(int event)
{
    if (!Popup.tracking)
        return Fl_Double_Window::handle(event);
    switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        return HandleKey();
    case FL_MOVE:
    case FL_DRAG:
    case FL_PUSH:
    case FL_RELEASE:
        return HandleMouse(event);
    case FL_MOUSEWHEEL:
    case FL_ENTER:
    case FL_LEAVE:
    case FL_FOCUS:
    case FL_UNFOCUS:
        return 1;
    default:
        return Fl_Double_Window::handle(event);
    }
}

int SysTrackPopupMenu(MenuHandle menu)
{
    const MenuRecord *record = MenuContents(menu);
    if (Popup.tracking || !record || record->itemCount == 0 || EndRequested())
        return 0;
    Popup.metrics = MeasurePopupMetrics(FltkTextSize());
    Popup.open = 0;
    Popup.focus = 0;
    Popup.done = 0;
    Popup.chosen = 0;
    Popup.pressed = 0;
    Popup.moved = 0;
    Popup.changing = 0;
    // Where the pointer is now, from the server: the last event may be
    // older.
    Window root, child;
    int x, y;
    unsigned int mask = 0;
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &Popup.openX, &Popup.openY, &x, &y,
                  &mask);
    Popup.pointerX = Popup.openX;
    Popup.pointerY = Popup.openY;
    int anchorX, anchorY;
    FltkMenuAnchor(&anchorX, &anchorY);
    ShowLevel(0, menu, anchorX, anchorY, anchorX);
    Popup.tracking = 1;
    Fl::grab(Popup.levels[0].window);
    while (!Popup.done && !EndRequested())
        Fl::wait();
    Fl::grab(nullptr);
    CloseLevelsFrom(1);
    Popup.levels[0].window->hide();
    Popup.open = 0;
    Popup.tracking = 0;
    return EndRequested() ? 0 : Popup.chosen;
}
