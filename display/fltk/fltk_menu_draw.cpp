// Measuring and drawing a level of the system menu: rows of equal height,
// a check box column that every row keeps (so that labels stay put when a
// mark moves), the keys right-aligned, an arrow for each submenu.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include "display/fltk/fltk_popup.h"
#include "display/fltk/fltk_shared.h"

PopupMetrics MeasurePopupMetrics(int textSize)
{
    fl_font(FL_HELVETICA, textSize);
    PopupMetrics m;
    m.textSize = textSize;
    m.rowHeight = fl_height() + textSize / 2;
    m.frame = textSize / 7 > 2 ? textSize / 7 : 2;
    m.pad = textSize / 3;
    m.boxSide = textSize * 3 / 4 + 1;
    m.labelX = m.frame + m.pad + m.boxSide + textSize / 2;
    m.keyGap = textSize * 2;
    m.arrowWidth = textSize / 2 + m.pad;
    return m;
}

const MenuItemRecord *PopupItemOfRow(const PopupLevel &level, int row)
{
    const MenuRecord *record = MenuContents(level.menu);
    if (!record || row < 0 || row >= level.rowCount)
        return nullptr;
    return &record->items[level.itemOfRow[row]];
}

// The key shown beside an item, "" for none. FLTK's buffer: used at once.
static const char *KeyText(const MenuItemRecord &item)
{
    int shortcut = item.kind == MenuItemString ? FltkShortcutOf(item.shortcut) : 0;
    return shortcut ? fl_shortcut_label((unsigned)shortcut) : "";
}

void SizePopupLevel(PopupLevel &level, const PopupMetrics &m)
{
    fl_font(FL_HELVETICA, m.textSize);
    double labels = 0, keys = 0;
    bool submenus = false;
    for (int row = 0; row < level.rowCount; row++) {
        const MenuItemRecord *item = PopupItemOfRow(level, row);
        double label = fl_width(item->text), key = fl_width(KeyText(*item));
        labels = label > labels ? label : labels;
        keys = key > keys ? key : keys;
        submenus |= item->kind == MenuItemPopup;
    }
    level.w = m.labelX + (int)(labels + 0.5) + (keys > 0 ? m.keyGap + (int)(keys + 0.5) : 0) +
              (submenus ? m.arrowWidth : 0) + 2 * m.pad + m.frame;
    level.h = level.rowCount * m.rowHeight + 2 * m.frame;
}

// A white square with a thin grey frame outside it, and a dark tick that
// keeps clear of the square's edges when marked.
static void DrawCheckBox(int x, int y, int side, bool marked)
{
    fl_color(FL_DARK3);
    fl_rect(x - 1, y - 1, side + 2, side + 2);
    fl_color(FL_WHITE);
    fl_rectf(x, y, side, side);
    if (!marked)
        return;
    int line = side / 6 > 2 ? side / 6 : 2;
    int inset = side / 4 + line / 2;
    fl_color(FL_BLACK);
    fl_line_style(FL_SOLID, line);
    fl_line(x + inset, y + side / 2, x + side * 2 / 5, y + side - 1 - inset, x + side - 1 - inset, y + inset);
    fl_line_style(0);
}

static void DrawRow(const PopupLevel &level, const PopupMetrics &m, int row)
{
    const MenuItemRecord *item = PopupItemOfRow(level, row);
    int top = m.frame + row * m.rowHeight;
    bool lit = row == level.lit;
    Fl_Color text = FL_FOREGROUND_COLOR;
    if (lit) {
        fl_color(FL_SELECTION_COLOR);
        fl_rectf(m.frame, top, level.w - 2 * m.frame, m.rowHeight);
        text = fl_contrast(FL_FOREGROUND_COLOR, FL_SELECTION_COLOR);
    }
    if (item->kind == MenuItemString && item->checked)
        DrawCheckBox(m.frame + m.pad, top + (m.rowHeight - m.boxSide) / 2, m.boxSide, true);
    fl_font(FL_HELVETICA, m.textSize);
    int baseline = top + (m.rowHeight - fl_height()) / 2 + fl_height() - fl_descent();
    fl_color(text);
    // The plain fl_draw: no "@" symbols and no "&" underlines in texts.
    fl_draw(item->text, m.labelX, baseline);
    int right = level.w - m.frame - m.pad;
    if (item->kind == MenuItemPopup) {
        int half = m.textSize / 4 > 2 ? m.textSize / 4 : 2;
        int tip = right, middle = top + m.rowHeight / 2;
        fl_polygon(tip - half, middle - half, tip - half, middle + half, tip, middle);
        return;
    }
    const char *key = KeyText(*item);
    if (key[0])
        fl_draw(key, right - m.arrowWidth - (int)(fl_width(key) + 0.5), baseline);
}

void DrawPopupLevel(const PopupLevel &level, const PopupMetrics &m)
{
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(0, 0, level.w, level.h);
    fl_color(FL_DARK3);
    fl_rect(0, 0, level.w, level.h);
    fl_color(FL_LIGHT3);
    fl_rect(1, 1, level.w - 2, level.h - 2);
    for (int row = 0; row < level.rowCount; row++) {
        DrawRow(level, m, row);
        if (level.dividerAfter[row] && row + 1 < level.rowCount) {
            int y = m.frame + (row + 1) * m.rowHeight;
            fl_color(FL_DARK3);
            fl_xyline(m.frame + m.pad, y - 1, level.w - m.frame - m.pad);
            fl_color(FL_LIGHT3);
            fl_xyline(m.frame + m.pad, y, level.w - m.frame - m.pad);
        }
    }
}
