// The mouse wheel steps the pen's or the eraser's size as the menu does.
#include "app/input/mouse_wheel.h"
#include <cstdio>
#include "app/commands/menu_ids.h"
#include "display/text.h"
#include "display/title_note.h"
#include "res/resources.h"
#include "scene/settings.h"

int32_t OnMouseWheel(WindowHandle, uint32_t, uint32_t wParam, int32_t)
{
    int delta = WheelParamDelta(wParam);
    if (delta == 0)
        return 0;
    bool eraser = (wParam & MK_RBUTTON) != 0;
    int32_t &size = eraser ? Settings.eraserSize : Settings.penSize;
    int count = eraser ? EraserItemCount : PenItemCount;
    // A notch a size; a finer wheel's part of a notch counts as one.
    int notches = delta / WheelDelta;
    if (notches == 0)
        notches = delta > 0 ? 1 : -1;
    int next = size + notches;
    if (next < 0)
        next = 0;
    if (next >= count)
        next = count - 1;
    // At an end already, the note says so rather than nothing changing.
    const char *end = "";
    if (next == size)
        end = notches < 0 ? ", the smallest" : ", the largest";
    else
        SendWindowMessage(WM_SYSCOMMAND, (uint32_t)((eraser ? CmdEraserBase : CmdPenBase) + next), 0);
    // The size the command set, named as the menu names it.
    char note[TitleTextSize];
    snprintf(note, sizeof note, "%s: %s%s", eraser ? "eraser" : "pen",
             LoadText((eraser ? TextEraserBase : TextPenBase) + size), end);
    ShowTitleNote(note);
    return 0;
}
