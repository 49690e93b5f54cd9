// Drawing walls with the left button and erasing with the right: the drag
// state machine and the squares each mouse move stamps into the Field.
//
// A drag also ends when its button is no longer held, whoever took the
// release (an open menu, another window): every move tells the buttons
// held, and a move without the drag's button ends the drag instead of
// drawing. Opening the menu ends any drag too (OnSysCommand).
#include "app/commands/mouse_draw.h"
#include "scene/settings.h"
#include "paint/draw.h"
#include "app/commands/undo.h"
#include "display/platform.h"
#include "display/window.h"
#include "scene/new_scene.h"
#include "sim/field.h"

// Zero at start; changed only by the four button handlers and by the moves
// that draw. Survives "Clear" and loaded scenes.
DragRecord Drag;

static int32_t StartDrag(int32_t state, int32_t lParam)
{
    if (Drag.state != DragNone)
        return 0;
    Drag.state = state;
    Drag.lastX = PointParamX(lParam);
    Drag.lastY = PointParamY(lParam);
    BeginStrokeUndo();
    SysCaptureMouse();
    return 0;
}

static int32_t EndDrag(int32_t state)
{
    if (Drag.state != state)
        return 0;
    Drag.state = DragNone;
    SysReleaseMouse();
    return 0;
}

void EndAnyDrag()
{
    if (Drag.state != DragNone)
        EndDrag(Drag.state);
}

int32_t OnLeftButtonDown(WindowHandle, uint32_t, uint32_t, int32_t lParam)
{
    return StartDrag(DragPen, lParam);
}

int32_t OnRightButtonDown(WindowHandle, uint32_t, uint32_t, int32_t lParam)
{
    return StartDrag(DragEraser, lParam);
}

int32_t OnLeftButtonUp(WindowHandle, uint32_t, uint32_t, int32_t)
{
    return EndDrag(DragPen);
}

int32_t OnRightButtonUp(WindowHandle, uint32_t, uint32_t, int32_t)
{
    return EndDrag(DragEraser);
}

// Sets the kind bits of the square x - c .. x + c - 1, y - c .. y + c - 1,
// clipped to the drawing area (rows 1-400, columns 1-334).
static void StampSquare(int32_t x, int32_t y, int32_t c, uint8_t kind)
{
    int32_t left = x - c;
    if (left < GrainLeftColumn)
        left = GrainLeftColumn;
    int32_t top = y - c;
    if (top < GrainTopRow)
        top = GrainTopRow;
    // Exclusive limits: the outermost ring stays wall.
    int32_t right = x + c;
    if (right > GrainRightColumn + 1)
        right = GrainRightColumn + 1;
    int32_t bottom = y + c;
    if (bottom > GrainBottomRow + 1)
        bottom = GrainBottomRow + 1;
    for (int32_t row = top; row < bottom; row++) {
        for (int32_t column = left; column < right; column++) {
            Cell &cell = Field[CellOffset(column, row)];
            cell = (Cell)((cell & CellShadeMask) | kind);
        }
    }
}

int32_t OnMouseMove(WindowHandle, uint32_t, uint32_t wParam, int32_t lParam)
{
    if (Drag.state == DragNone)
        return 0;
    uint32_t button = Drag.state == DragPen ? MK_LBUTTON : MK_RBUTTON;
    if ((wParam & button) == 0) {
        EndDrag(Drag.state);
        return 0;
    }
    if (Settings.drawingEnabled == 0)
        return 0;
    int32_t x = PointParamX(lParam);
    int32_t y = PointParamY(lParam);
    // Sizes 0, 1 and 2 stamp squares of 2, 6 and 10 cells (half-size c).
    uint8_t kind;
    int32_t c;
    if (Drag.state == DragPen) {
        kind = KindWall;
        c = 2 * Settings.penSize + 1;
    } else {
        kind = KindEmpty;
        c = 2 * Settings.eraserSize + 1;
    }
    RecordStrokeUndo();
    StampSquare(x, y, c, kind);
    // A long move gets one more square halfway; longer moves leave gaps.
    int32_t dx = x - Drag.lastX;
    int32_t dy = y - Drag.lastY;
    if (dx > c || -dx > c || dy > c || -dy > c)
        StampSquare((Drag.lastX + x) / 2, (Drag.lastY + y) / 2, c, kind);
    Drag.lastX = x;
    Drag.lastY = y;
    // Every drawing move also redraws the border frame as plain wall. The
    // stamps never reach the frame; what the redraw changes is a picture's
    // shade on it, since drawing in a palette colour replaces whole bytes.
    // Drawing on the window stays off: the next present shows it all.
    DrawBorderFrame();
    SetDrawOnWindow(0);
    NoteFieldChanged();
    return 0;
}
