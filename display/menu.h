// Menus kept by the layer: the window's system menu with its standard items
// and the popups the program appends. Check marks live here, by command id;
// a backend builds its popup from this model each time it opens.
#pragma once
#include <cstdint>

typedef int MenuHandle;  // 0 is no menu

enum {
    MenuMaxMenus = 16,
    MenuMaxItems = 32,
    MenuTextSize = 80
};

enum MenuItemKind {
    MenuItemString = 0,
    MenuItemSeparator = 1,
    MenuItemPopup = 2
};

struct MenuItemRecord {
    int kind;
    int id;             // command id of a string item
    MenuHandle popup;   // the submenu of a popup item
    int checked;
    char text[MenuTextSize];
    uint32_t shortcut;  // the key shown beside the item (MakeKeyParam); 0 none
};

struct MenuRecord {
    int itemCount;
    MenuItemRecord items[MenuMaxItems];
};

// The system menu: made on first use with the standard items "Minimize"
// (SC_MINIMIZE) and "Close" (SC_CLOSE); kept for the whole run.
MenuHandle SystemMenu();

// Building: BuildSystemMenu makes its popups and appends every item once at
// start-up; a full menu or table drops what does not fit.
MenuHandle MenuCreatePopup();  // 0 when no menu is left
void MenuAppendItem(MenuHandle menu, int id, const char *text);
void MenuAppendSeparator(MenuHandle menu);
void MenuAppendPopup(MenuHandle menu, MenuHandle popup, const char *text);

// By command id, searching the popups too. Unknown ids change nothing.
// Called by the menu commands and by MarkSettingsOf (start-up, and around a
// scene that loads or comes back by undo).
void MenuCheckItem(MenuHandle menu, int id, bool checked);
bool MenuItemChecked(MenuHandle menu, int id);

// The key shown beside the item with this id (MakeKeyParam of the key and
// its modifiers; 0 shows none). Only shows it: the key itself reaches the
// program as WM_KEYDOWN. Called once by BuildSystemMenu.
void MenuSetShortcut(MenuHandle menu, int id, uint32_t keyParam);

// A menu's items, null for an unknown handle. The backends build their
// popup from it each time the menu opens.
const MenuRecord *MenuContents(MenuHandle menu);

// Runs the system menu as a modal popup and, once it has closed, posts
// WM_SYSCOMMAND with the chosen id (nothing when it was dismissed). Called
// by the default handling of SC_KEYMENU and SC_MOUSEMENU.
void TrackSystemMenu();

// Forgets every menu (tests).
void ResetMenus();
