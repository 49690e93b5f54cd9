// The system menu's popup as the FLTK backend draws it itself: one plain
// borderless window per open level, laid out from the menu model. Only
// fltk_menu.cpp (the levels and their events) and fltk_menu_draw.cpp
// (measuring and drawing) include this.
#pragma once
#include "display/menu.h"

class Fl_Window;

enum { PopupMaxLevels = MenuMaxMenus };

// The sizes of a level's parts, all from the text size, so that the menu
// grows with the zoom as the boxes do.
struct PopupMetrics {
    int textSize;
    int rowHeight;
    int frame;      // the border around the rows
    int pad;        // left of the check box and right of the keys
    int boxSide;    // the check box, a white square
    int labelX;     // where every label starts, marked or not
    int keyGap;     // between the longest label and the keys
    int arrowWidth; // the submenu arrow's column
};

// One open level of the menu: which menu, where on the screen, its rows
// (the items without the separators).
struct PopupLevel {
    MenuHandle menu;
    Fl_Window *window;  // made on first use, then reused; lives to exit
    int x, y, w, h;     // on the screen
    int rowCount;
    int itemOfRow[MenuMaxItems];  // the row's index among the menu's items
    int dividerAfter[MenuMaxItems];
    int lit;            // the highlighted row, -1 for none
};

PopupMetrics MeasurePopupMetrics(int textSize);

// The menu's item shown in a row, null outside the rows.
const MenuItemRecord *PopupItemOfRow(const PopupLevel &level, int row);

// Sets the level's width and height from its rows' texts.
void SizePopupLevel(PopupLevel &level, const PopupMetrics &metrics);

// Draws the level into the current window, at 0, 0.
void DrawPopupLevel(const PopupLevel &level, const PopupMetrics &metrics);
