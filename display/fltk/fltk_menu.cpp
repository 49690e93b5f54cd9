// The system menu as an FLTK popup, built afresh from the menu model each
// time it opens, so that its check marks are the model's.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <cstdint>
#include "display/fltk/fltk_shared.h"
#include "display/menu.h"
#include "display/platform.h"

// Every menu's items, a title per popup and an end mark per menu.
enum { PopupItemLimit = MenuMaxMenus * (MenuMaxItems + 1) + 1 };

// Rebuilt by each SysTrackPopupMenu; only the open popup reads it.
static Fl_Menu_Item PopupItems[PopupItemLimit];

// Adds the items of menu from position at and returns the next free one.
// Each level keeps room for the end marks of the levels around it, so the
// array always closes properly; a nesting deeper than the menu count (a
// popup inside itself) stops there.
static int AddItems(MenuHandle menu, int at, int depth)
{
    const MenuRecord *record = MenuContents(menu);
    if (!record || depth >= MenuMaxMenus)
        return at;
    int previous = -1;
    for (int i = 0; i < record->itemCount; i++) {
        const MenuItemRecord &item = record->items[i];
        if (item.kind == MenuItemSeparator) {
            if (previous >= 0)
                PopupItems[previous].flags |= FL_MENU_DIVIDER;
            continue;
        }
        if (at + depth + 3 > PopupItemLimit)
            break;
        Fl_Menu_Item &entry = PopupItems[at];
        entry = Fl_Menu_Item();
        entry.text = item.text;
        entry.labelsize_ = (Fl_Fontsize)FltkTextSize();
        previous = at++;
        if (item.kind == MenuItemPopup) {
            entry.flags = FL_SUBMENU;
            at = AddItems(item.popup, at, depth + 1);
            PopupItems[at++] = Fl_Menu_Item();
        } else {
            entry.user_data_ = (void *)(intptr_t)item.id;
            entry.shortcut_ = FltkShortcutOf(item.shortcut);
            // Only checked items show a box, as the window system's menus
            // show a mark only there.
            if (item.checked)
                entry.flags = FL_MENU_TOGGLE | FL_MENU_VALUE;
        }
    }
    return at;
}

int SysTrackPopupMenu(MenuHandle menu)
{
    int end = AddItems(menu, 0, 0);
    PopupItems[end] = Fl_Menu_Item();
    if (end == 0)
        return 0;
    // FLTK places a popup relative to the window of the latest event.
    int rootX, rootY;
    FltkMenuAnchor(&rootX, &rootY);
    int x = rootX - (Fl::event_x_root() - Fl::event_x());
    int y = rootY - (Fl::event_y_root() - Fl::event_y());
    FltkGuardMenu(true);
    const Fl_Menu_Item *chosen = PopupItems[0].popup(x, y);
    FltkGuardMenu(false);
    if (!chosen)
        return 0;
    return (int)(intptr_t)chosen->user_data();
}
