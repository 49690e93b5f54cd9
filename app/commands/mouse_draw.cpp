// Drawing walls with the left button and erasing with the right: the drag
// state machine and the squares each mouse move sweeps into the Field.
//
// A drag also ends when its button is no longer held, whoever took the
// release (an open menu, another window): every move tells the buttons
// held, and a move without the drag's button ends the drag instead of
// drawing. Opening the menu ends any drag too (OnSysCommand).
#include "app/commands/mouse_draw.h"
#include "scene/settings.h"
#include "paint/draw.h"
#include "app/commands/undo.h"
#include "app/replay/replay_player.h"
#include "app/scenes/scene_select.h"
#include "display/title_note.h"
#include "paint/pen_sweep.h"
#include "display/platform.h"
#include "display/window.h"
#include "scene/new_scene.h"
#include "sim/field.h"

// Zero at start; changed only by the four button handlers and by the moves
// that draw. Survives "Clear" and loaded scenes.
DragRecord Drag;

// A position left of or above the window arrives as 65536 minus the
// distance; read back as the negative it is, so that a way from outside
// into the window runs the short way to its edge.
static int32_t SignedPointX(int32_t lParam)
{
    return (int16_t)(uint16_t)PointParamX(lParam);
}

static int32_t SignedPointY(int32_t lParam)
{
    return (int16_t)(uint16_t)PointParamY(lParam);
}

static int32_t StartDrag(int32_t state, int32_t lParam)
{
    if (Drag.state != DragNone)
        return 0;
    Drag.state = state;
    Drag.lastX = SignedPointX(lParam);
    Drag.lastY = SignedPointY(lParam);
    BeginStrokeUndo();
    // The player has found out how to draw; a replay's stroke is not the
    // player's, and changes no title while it plays.
    if (!ReplayPlayer.injecting)
        TakeDownTitleNote(FirstStartNote);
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
    int32_t x = SignedPointX(lParam);
    int32_t y = SignedPointY(lParam);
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
    // Everything the square passes over on the way, so that however
    // quick the hand, the stroke is a closed wall.
    SweepSquare(Drag.lastX, Drag.lastY, x, y, c, kind);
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
