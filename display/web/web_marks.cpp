// What the page's tool strip knows of the system menu: the checked items,
// told to the page whenever they change, and which commands the strip
// may give as if chosen from the menu.
#include <emscripten.h>
#include <cstring>
#include "display/web/web_shared.h"
#include "display/menu.h"
#include "display/messages.h"

// The checked items' ids, as last told to the page, and those being
// gathered. Rewritten at each turn; lives to exit.
enum { MarksSize = 64 };
static struct {
    int told[MarksSize], gathered[MarksSize];
    int toldCount, gatheredCount;
    bool toldOnce;
} Marks;

static void GatherMarks(MenuHandle menu, int depth)
{
    const MenuRecord *record = MenuContents(menu);
    if (!record || depth >= MenuMaxMenus)
        return;
    for (int i = 0; i < record->itemCount; i++) {
        const MenuItemRecord &item = record->items[i];
        if (item.kind == MenuItemPopup)
            GatherMarks(item.popup, depth + 1);
        else if (item.kind == MenuItemString && item.checked && Marks.gatheredCount < MarksSize)
            Marks.gathered[Marks.gatheredCount++] = item.id;
    }
}

EM_JS(void, WebSetMarks, (const int *ids, int count), {
    if (VorlPage.setMarks)
        VorlPage.setMarks(HEAP32.subarray(ids >> 2, (ids >> 2) + count));
});

void WebTellMarks()
{
    Marks.gatheredCount = 0;
    GatherMarks(SystemMenu(), 0);
    if (Marks.toldOnce && Marks.gatheredCount == Marks.toldCount &&
        memcmp(Marks.gathered, Marks.told, sizeof(int) * (size_t)Marks.toldCount) == 0)
        return;
    memcpy(Marks.told, Marks.gathered, sizeof Marks.told);
    Marks.toldCount = Marks.gatheredCount;
    Marks.toldOnce = true;
    WebSetMarks(Marks.told, Marks.toldCount);
}

static bool HasCommand(MenuHandle menu, int id, int depth)
{
    const MenuRecord *record = MenuContents(menu);
    if (!record || depth >= MenuMaxMenus)
        return false;
    for (int i = 0; i < record->itemCount; i++) {
        const MenuItemRecord &item = record->items[i];
        if (item.kind == MenuItemPopup ? HasCommand(item.popup, id, depth + 1)
                                       : item.kind == MenuItemString && item.id == id)
            return true;
    }
    return false;
}

bool WebMenuHasCommand(int id)
{
    return id != 0 && id != SC_MINIMIZE && HasCommand(SystemMenu(), id, 0);
}
