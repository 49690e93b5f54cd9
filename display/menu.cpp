// The menu model: the system menu and the popups appended to it, with
// their check marks by command id. Backends build their popups from it.
#include "display/menu.h"
#include <cstdio>
#include "display/messages.h"
#include "display/platform.h"

// Handles are 1-based indexes into this table. Wiped by ResetMenus
// (tests); otherwise built at start-up and kept to exit.
static struct {
    MenuRecord menus[MenuMaxMenus];
    int used;
    MenuHandle system;
} Menus;

static MenuRecord *MenuAt(MenuHandle menu)
{
    if (menu < 1 || menu > Menus.used)
        return nullptr;
    return &Menus.menus[menu - 1];
}

const MenuRecord *MenuContents(MenuHandle menu)
{
    return MenuAt(menu);
}

MenuHandle MenuCreatePopup()
{
    if (Menus.used >= MenuMaxMenus)
        return 0;
    Menus.menus[Menus.used] = MenuRecord();
    Menus.used++;
    return Menus.used;
}

// The next free item of menu, or null when the menu is full or unknown.
static MenuItemRecord *AppendSlot(MenuHandle menu, int kind, const char *text)
{
    MenuRecord *record = MenuAt(menu);
    if (!record || record->itemCount >= MenuMaxItems)
        return nullptr;
    MenuItemRecord &item = record->items[record->itemCount++];
    item = MenuItemRecord();
    item.kind = kind;
    snprintf(item.text, sizeof item.text, "%s", text ? text : "");
    return &item;
}

void MenuAppendItem(MenuHandle menu, int id, const char *text)
{
    if (MenuItemRecord *item = AppendSlot(menu, MenuItemString, text))
        item->id = id;
}

void MenuAppendSeparator(MenuHandle menu)
{
    AppendSlot(menu, MenuItemSeparator, "");
}

void MenuAppendPopup(MenuHandle menu, MenuHandle popup, const char *text)
{
    if (MenuItemRecord *item = AppendSlot(menu, MenuItemPopup, text))
        item->popup = popup;
}

MenuHandle SystemMenu()
{
    if (Menus.system == 0) {
        Menus.system = MenuCreatePopup();
        MenuAppendItem(Menus.system, SC_MINIMIZE, "Minimize");
        MenuAppendItem(Menus.system, SC_CLOSE, "Close");
    }
    return Menus.system;
}

// The first string item with this id, depth first through the popups.
// The depth bound keeps a menu appended into itself from looping.
static MenuItemRecord *FindItem(MenuHandle menu, int id, int depth)
{
    MenuRecord *record = MenuAt(menu);
    if (!record || depth > MenuMaxMenus)
        return nullptr;
    for (int i = 0; i < record->itemCount; i++) {
        MenuItemRecord &item = record->items[i];
        if (item.kind == MenuItemString && item.id == id)
            return &item;
        if (item.kind == MenuItemPopup)
            if (MenuItemRecord *found = FindItem(item.popup, id, depth + 1))
                return found;
    }
    return nullptr;
}

void MenuCheckItem(MenuHandle menu, int id, bool checked)
{
    if (MenuItemRecord *item = FindItem(menu, id, 0))
        item->checked = checked ? 1 : 0;
}

bool MenuItemChecked(MenuHandle menu, int id)
{
    const MenuItemRecord *item = FindItem(menu, id, 0);
    return item && item->checked;
}

void MenuSetShortcut(MenuHandle menu, int id, uint32_t keyParam)
{
    if (MenuItemRecord *item = FindItem(menu, id, 0))
        item->shortcut = keyParam;
}

void TrackSystemMenu()
{
    int choice = SysTrackPopupMenu(SystemMenu());
    if (choice != 0)
        PostWindowMessage(WM_SYSCOMMAND, (uint32_t)choice, 0);
}

void ResetMenus()
{
    Menus.used = 0;
    Menus.system = 0;
}
