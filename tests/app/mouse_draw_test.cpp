// Mouse drawing: the drag state machine, the squares the pen and the eraser
// stamp, and what every drawing move leaves behind.
#include "app_fixture.h"
#include "app/input/system_menu.h"
#include "paint/draw.h"
#include <utility>
#include <vector>

namespace {

class MouseDrawTest : public AppTest {
protected:
    // The buttons held go with every message, as the window system sends
    // them.
    void Press(uint32_t message, int x, int y)
    {
        // Any message other than WM_LBUTTONDOWN goes to the right-button handler. The button's bit
        // is set before the call, so the handler sees its own button as held, as the window system
        // reports it.
        MessageHandler handler = message == WM_LBUTTONDOWN ? OnLeftButtonDown : OnRightButtonDown;
        held |= message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        handler(MainWindow, message, held, MakePointParam(x, y));
    }
    void Release(uint32_t message)
    {
        MessageHandler handler = message == WM_LBUTTONUP ? OnLeftButtonUp : OnRightButtonUp;
        // The bit is cleared before the call. The point is always (0, 0), and the drag table
        // expects lastX to keep the press's value across a release.
        held &= ~(message == WM_LBUTTONUP ? MK_LBUTTON : MK_RBUTTON);
        handler(MainWindow, message, held, MakePointParam(0, 0));
    }
    // The current held mask goes with each move, and a drag goes on only while its button's bit is
    // in it (see ADragEndsAtAMoveWithoutItsButton).
    void Move(int x, int y) { OnMouseMove(MainWindow, WM_MOUSEMOVE, held, MakePointParam(x, y)); }
    uint32_t held = 0;

    // Snapshots the whole field, border included. Call it after setting the field up and before
    // the action, since ExpectOnly compares against this copy.
    void Remember() { before.assign(Field, Field + FieldCells); }

    // Every cell of the rectangle (inclusive) has the kind; every cell
    // outside all of the rectangles is as it was.
    struct Rect { int left, top, right, bottom; };
    // A cell inside any rectangle must have the kind and its snapshot shade, and any other bits
    // are not compared. A cell outside must equal the snapshot exactly. An empty list with kind 0
    // therefore means "nothing changed".
    void ExpectOnly(std::vector<Rect> rects, int kind)
    {
        int wrong = 0;
        for (int y = 0; y < FieldHeight; y++) {
            for (int x = 0; x < FieldWidth; x++) {
                bool inside = false;
                for (const Rect &r : rects)
                    inside |= x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                Cell cell = Field[CellOffset(x, y)];
                bool right = inside ? CellKindOf(cell) == kind && (cell & CellShadeMask) == (before[CellOffset(x, y)] & CellShadeMask)
                                    : cell == before[CellOffset(x, y)];
                // Only the first five wrong cells are reported, but every one is counted for the
                // final check.
                if (!right && wrong++ < 5)
                    ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << int(cell);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Field with every cell holding shade 21 and kind 0, apart from the
    // border, which is wall (as the move redraws it).
    void ShadeField()
    {
        // memset writes this value into every byte. The border is then overwritten with a bare
        // KindWall (no shade), so that the exact comparison outside the rectangles holds on the
        // ring after a move redraws it.
        memset(Field, 21 << CellShadeShift, sizeof Field);
        for (int x = 0; x < FieldWidth; x++) {
            Field[CellOffset(x, 0)] = KindWall;
            Field[CellOffset(x, FieldHeight - 1)] = KindWall;
        }
        for (int y = 0; y < FieldHeight; y++) {
            Field[CellOffset(0, y)] = KindWall;
            Field[CellOffset(FieldWidth - 1, y)] = KindWall;
        }
    }

    // Snapshot taken by Remember, indexed like Field.
    std::vector<Cell> before;
};

// The order indexes the messages array in DragStateMachine and must match it.
enum Event { LeftDown, LeftUp, RightDown, RightUp };

struct DragCase {
    // DragNone means no press is made before the event.
    int startState;   // reached by pressing at (5, 6)
    Event event;      // at (50, 60)
    // Expected Drag.state, Headless.captured and Drag.lastX after the event.
    int state;
    int captured;
    int lastX;
};

TEST_F(MouseDrawTest, DragStateMachine)
{
    // A down with no drag starts the drag of that button and records x = 50. During a drag, any
    // other button's down or up changes nothing, and only the drag's own button up ends it. Ups
    // with no drag leave lastX at 0 from the reset record.
    const DragCase cases[] = {
        {DragNone, LeftDown, DragPen, 1, 50},
        {DragNone, RightDown, DragEraser, 1, 50},
        {DragPen, LeftUp, DragNone, 0, 5},
        {DragEraser, RightUp, DragNone, 0, 5},
        {DragPen, LeftDown, DragPen, 1, 5},
        {DragPen, RightDown, DragPen, 1, 5},
        {DragEraser, LeftDown, DragEraser, 1, 5},
        {DragEraser, RightDown, DragEraser, 1, 5},
        {DragPen, RightUp, DragPen, 1, 5},
        {DragEraser, LeftUp, DragEraser, 1, 5},
        {DragNone, LeftUp, DragNone, 0, 0},
        {DragNone, RightUp, DragNone, 0, 0},
    };
    const uint32_t messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP};
    for (const DragCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.startState << ", event " << c.event);
        // The headless platform and the drag record are reset for each case, so the capture counts
        // start at zero.
        HeadlessReset();
        Drag = DragRecord{};
        if (c.startState == DragPen)
            Press(WM_LBUTTONDOWN, 5, 6);
        if (c.startState == DragEraser)
            Press(WM_RBUTTONDOWN, 5, 6);
        uint32_t message = messages[c.event];
        if (c.event == LeftDown || c.event == RightDown)
            Press(message, 50, 60);
        else
            Release(message);
        EXPECT_EQ(Drag.state, c.state);
        EXPECT_EQ(Headless.captured, c.captured);
        // A capture is counted once whenever a drag existed before or after the event. A second
        // press during a drag does not capture again, and a release does not count.
        EXPECT_EQ(Headless.captureCount, c.startState != DragNone || c.state != DragNone ? 1 : 0);
        EXPECT_EQ(Drag.lastX, c.lastX);
    }
}

// Nothing is stamped by the press or the release alone; stamping happens on a move.
TEST_F(MouseDrawTest, ClickWithoutMoveDrawsNothing)
{
    Remember();
    Press(WM_LBUTTONDOWN, 100, 100);
    Release(WM_LBUTTONUP);
    ExpectOnly({}, 0);
}

struct StampCase {
    const char *what;
    int penSize;
    int x, y;
    bool writes;
    // The stamped square after clipping; ignored when writes is false.
    int left, top, right, bottom;  // inclusive
};

TEST_F(MouseDrawTest, PenSquaresAreClippedToTheDrawingArea)
{
    // The square for size s spans x-(2s+1) to x+2s. So (100, 100) gives 99..100 for s = 0, 97..102
    // for s = 1, and 95..104 for s = 2, clipped to columns 1..334 and rows 1..400. Captured
    // coordinates are signed 16-bit. 65533 is -3, so the thick square -8..1 keeps only column 1,
    // while -6 gives -11..-2 and nothing.
    const StampCase cases[] = {
        {"thin pen in the open", 0, 100, 100, true, 99, 99, 100, 100},
        {"normal pen in the open", 1, 100, 100, true, 97, 97, 102, 102},
        {"thick pen in the open", 2, 100, 100, true, 95, 95, 104, 104},
        {"thin pen on column 0", 0, 0, 100, false, 0, 0, 0, 0},
        {"normal pen on column 0", 1, 0, 100, true, 1, 97, 2, 102},
        {"thin pen on the far corner", 0, 335, 401, true, 334, 400, 334, 400},
        {"thin pen right of the field", 0, 336, 100, false, 0, 0, 0, 0},
        {"thick pen right of the field", 2, 340, 100, false, 0, 0, 0, 0},
        {"thick pen just reaching in", 2, 339, 100, true, 334, 95, 334, 104},
        {"pen below the field", 1, 100, 404, false, 0, 0, 0, 0},
        // Arriving as 65533 and 65535: three cells left, one cell above.
        {"captured left of the window", 2, 65536 - 3, 100, true, 1, 95, 1, 104},
        {"captured above the window", 2, 100, 65536 - 1, true, 95, 1, 104, 3},
        {"captured far left of the window", 2, 65536 - 6, 100, false, 0, 0, 0, 0},
    };
    for (const StampCase &c : cases) {
        SCOPED_TRACE(c.what);
        ShadeField();
        Remember();
        Drag = DragRecord{};
        Settings.penSize = c.penSize;
        Press(WM_LBUTTONDOWN, c.x, c.y);
        // The move to the press point is what stamps the square there.
        Move(c.x, c.y);
        if (c.writes)
            ExpectOnly({{c.left, c.top, c.right, c.bottom}}, KindWall);
        else
            ExpectOnly({}, 0);
        // Released so that each case's press starts a new drag.
        Release(WM_LBUTTONUP);
    }
}

TEST_F(MouseDrawTest, EraserUsesItsOwnSizeAndKeepsShades)
{
    ShadeField();
    // This linear run of offsets also sets cells of the side columns where rows wrap, so the loop
    // below restores those to wall.
    for (int i = CellOffset(1, 1); i < CellOffset(1, 400); i++)
        Field[i] |= KindSand1B;
    for (int y = 0; y < FieldHeight; y++) {
        Field[CellOffset(0, y)] = KindWall;
        Field[CellOffset(FieldWidth - 1, y)] = KindWall;
    }
    Remember();
    Settings.penSize = 0;
    Settings.eraserSize = 2;
    // With the pen thin, the 10-cell square shows that the right button uses eraserSize. KindEmpty
    // with shade 21 kept shows that erasing keeps shades.
    Press(WM_RBUTTONDOWN, 200, 200);
    Move(200, 200);
    ExpectOnly({{195, 195, 204, 204}}, KindEmpty);
}

// Whether the square of half-size c, moved straight from (x0, y0) to
// (x1, y1), overlaps cell (i, j) at some point of the way: the way meets
// the open box of centres whose square overlaps the cell. Clipped on the
// way's parameter t in [0, 1], kept as fractions.
static bool SquarePassesOver(int x0, int y0, int x1, int y1, int c, int i, int j)
{
    // Bounds on the way's parameter t, as num/den with den always positive, so comparing by
    // cross-multiplying is exact. int64 keeps the products of 16-bit-range values from
    // overflowing.
    struct Bound { int64_t num, den; bool open; };
    Bound low{0, 1, false}, high{1, 1, false};
    auto less = [](Bound a, Bound b) { return a.num * b.den < b.num * a.den; };
    auto clip = [&](int64_t from, int64_t by, int64_t lo, int64_t hi) {
        // No motion on this axis: the centre's fixed coordinate must lie strictly inside the open
        // interval.
        if (by == 0)
            return lo < from && from < hi;
        // Entry and exit t of the open interval (lo, hi). For a negative step both fractions are
        // negated so the denominator stays positive, then ordered.
        Bound a{lo - from, by, true}, b{hi - from, by, true};
        if (by < 0) {
            a = {from - lo, -by, true};
            b = {from - hi, -by, true};
        }
        if (less(b, a))
            std::swap(a, b);
        // On a tie the open bound replaces the closed one, so touching only at an edge does not
        // count.
        if (!less(a, low))
            low = a;
        if (!less(high, b))
            high = b;
        return true;
    };
    // Centre x overlaps cell i when i-c < x < i+1+c. For example, c = 3 moving 100→110 on row 100
    // meets cell (105, 100) for t in (2/10, 8/10), and y = 100 lies inside (97, 104).
    if (!clip(x0, x1 - x0, i - c, i + 1 + c) || !clip(y0, y1 - y0, j - c, j + 1 + c))
        return false;
    // The interval is non-empty, or is a single point where both bounds are closed.
    return less(low, high) || (!less(high, low) && !low.open && !high.open);
}

TEST_F(MouseDrawTest, AMoveCoversEveryCellItsSquarePassesOver)
{
    struct MoveCase {
        const char *what;
        bool eraser;
        int size;
        int x0, y0, x1, y1;
    };
    const MoveCase cases[] = {
        {"thin pen 10 cells right", false, 0, 100, 100, 110, 100},
        {"thin pen 10 cells left", false, 0, 100, 100, 90, 100},
        {"normal pen 30 cells down", false, 1, 100, 100, 100, 130},
        {"thick pen one cell diagonally", false, 2, 100, 100, 101, 101},
        {"thin pen diagonally up", false, 0, 100, 300, 200, 200},
        {"normal pen shallow", false, 1, 20, 50, 300, 57},
        {"thick pen steep", false, 2, 150, 10, 163, 390},
        {"thin pen steep backwards", false, 0, 160, 390, 157, 12},
        {"normal pen across the whole field", false, 1, 0, 0, 335, 401},
        {"thin pen along the top edge", false, 0, 5, 1, 330, 0},
        {"thick pen along the right edge", false, 2, 334, 5, 339, 398},
        {"normal pen from far left of the window", false, 1, 65536 - 500, 200, 40, 210},
        {"thick pen from far above to far below", false, 2, 65536 - 30000, 65536 - 30000, 30000, 30000},
        {"thin pen right of the field, no cell", false, 0, 340, 10, 400, 300},
        {"small eraser diagonal", true, 0, 30, 30, 80, 70},
        {"normal eraser long", true, 1, 300, 20, 10, 380},
        {"big eraser at the bottom corner", true, 2, 320, 380, 339, 405},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        ShadeField();
        // Walls and sand mixed, so the eraser is shown to clear both kinds to empty while keeping
        // each shade.
        if (c.eraser)
            for (int y = 1; y <= 400; y++)
                for (int x = 1; x <= 334; x++)
                    Field[CellOffset(x, y)] |= (x + y) % 3 == 0 ? KindWall : KindSand2A;
        Remember();
        Drag = DragRecord{};
        Settings.penSize = c.size;
        Settings.eraserSize = c.size;
        // Half-size of the square for SquarePassesOver: size 1 gives 3, covering x-3..x+2 as in
        // the stamp cases.
        int half = 2 * c.size + 1;
        Press(c.eraser ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, c.x0, c.y0);
        Move(c.x1, c.y1);
        int kind = c.eraser ? KindEmpty : KindWall;
        int wrong = 0, covered = 0;
        for (int y = 0; y < FieldHeight; y++) {
            for (int x = 0; x < FieldWidth; x++) {
                Cell cell = Field[CellOffset(x, y)], was = before[CellOffset(x, y)];
                bool ring = x == 0 || y == 0 || x == FieldWidth - 1 || y == FieldHeight - 1;
                // Coordinates go through int16 as the handlers see them, so 65536 - 500 is -500.
                // The wall ring is expected unchanged, since every stamp rewrites it.
                bool over = !ring && SquarePassesOver((int16_t)c.x0, (int16_t)c.y0, (int16_t)c.x1,
                                                      (int16_t)c.y1, half, x, y);
                covered += over;
                bool right = over ? CellKindOf(cell) == kind && (cell & CellShadeMask) == (was & CellShadeMask)
                                  : cell == was;
                if (!right && wrong++ < 5)
                    ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << int(cell)
                                  << (over ? ", under the way" : ", off the way");
            }
        }
        EXPECT_EQ(wrong, 0);
        // Every case except the one named "no cell" must cover some cell, so the exact comparison
        // is not met trivially.
        EXPECT_EQ(covered > 0, strstr(c.what, "no cell") == nullptr);
        // The last point is the move's end as signed 16-bit, even when it is off the field.
        EXPECT_EQ(Drag.lastX, (int16_t)c.x1);
        EXPECT_EQ(Drag.lastY, (int16_t)c.y1);
        (c.eraser ? Release(WM_RBUTTONUP) : Release(WM_LBUTTONUP));
    }
}

TEST_F(MouseDrawTest, MovingBackFromLeftOfTheWindowDrawsUpToTheEdge)
{
    ShadeField();
    Remember();
    Settings.penSize = 1;
    Press(WM_LBUTTONDOWN, 10, 10);
    Move(-5, 10);  // captured: arrives as 65531
    // Half-size 3 swept from x 10 to -5 covers -8..12 and rows 7..12, clipped to columns 1..12.
    // lastX keeps -5 rather than 65531.
    ExpectOnly({{1, 7, 12, 12}}, KindWall);
    EXPECT_EQ(Drag.lastX, -5);
    Remember();
    Move(20, 10);
    // The sweep from -5 back to 20 covers -8..22, drawn from column 1. Cells already wall from the
    // first move still match the kind.
    ExpectOnly({{1, 7, 22, 12}}, KindWall);
}

TEST_F(MouseDrawTest, DrawingOffStillCapturesButDrawsNothing)
{
    ShadeField();
    Remember();
    Settings.drawingEnabled = 0;
    Press(WM_LBUTTONDOWN, 100, 100);
    EXPECT_EQ(Headless.captured, 1);
    Move(150, 150);
    ExpectOnly({}, 0);
    // With drawing off, the move neither stamps nor updates the last point.
    EXPECT_EQ(Drag.lastX, 100);
    EXPECT_EQ(Drag.lastY, 100);
    Release(WM_LBUTTONUP);
    EXPECT_EQ(Headless.captured, 0);
}

TEST_F(MouseDrawTest, MovesWithoutDragDrawNothing)
{
    ShadeField();
    Remember();
    Move(100, 100);
    Press(WM_LBUTTONDOWN, 100, 100);
    Release(WM_LBUTTONUP);
    Move(120, 120);
    // A move before the press, and one after the release, draw nothing.
    ExpectOnly({}, 0);
}

TEST_F(MouseDrawTest, EveryStampRedrawsTheBorderIntoTheBackBufferOnly)
{
    ShadeField();
    // Grains across the border's place, as a drawing never leaves them.
    Field[CellOffset(200, FieldHeight - 1)] = KindSand1A;
    Field[CellOffset(0, 200)] = KindEmpty;
    Field[CellOffset(FieldWidth - 1, 0)] = KindEmpty;
    Press(WM_LBUTTONDOWN, 50, 50);
    // Set before the move, so the test shows that the stamp path turns window drawing off.
    SetDrawOnWindow(1);
    Move(50, 50);
    // One stamp rewrote the whole wall ring, bottom, left and top-right included.
    EXPECT_EQ(Field[CellOffset(200, FieldHeight - 1)], KindWall);
    EXPECT_EQ(Field[CellOffset(0, 200)], KindWall);
    EXPECT_EQ(Field[CellOffset(FieldWidth - 1, 0)], KindWall);
    EXPECT_EQ(DrawState.drawOnWindow, 0);
}

TEST_F(MouseDrawTest, PenSizeChangesAtTheNextMove)
{
    ShadeField();
    Remember();
    Settings.penSize = 0;
    Press(WM_LBUTTONDOWN, 100, 100);
    Move(100, 100);
    Settings.penSize = 2;
    Move(101, 100);
    // The thick square swept from (100, 100) to (101, 100).
    ExpectOnly({{95, 95, 105, 104}}, KindWall);
}

// The drag's button released where the window did not see it (an open
// menu took it): the next move tells no such button held.
TEST_F(MouseDrawTest, ADragEndsAtAMoveWithoutItsButton)
{
    struct Case {
        uint32_t press;
        uint32_t heldAtMove;  // what the move reports held
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, 0},
        {WM_LBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
        {WM_RBUTTONDOWN, 0},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_CONTROL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "press " << c.press << ", held " << c.heldAtMove);
        ShadeField();
        Remember();
        Press(c.press, 100, 100);
        // The drag's button is missing from the mask, even when the other button or modifier bits
        // are set.
        held = c.heldAtMove;
        Move(120, 120);
        EXPECT_EQ(Drag.state, DragNone);
        EXPECT_EQ(Headless.captured, 0);
        // Neither that move nor the later ones draw.
        Move(150, 150);
        ExpectOnly({}, 0);
        // Cleared so the next case's press starts from no buttons.
        held = 0;
    }
}

TEST_F(MouseDrawTest, ADragEndsAtAMoveWithoutItsButtonEvenWithDrawingOff)
{
    Settings.drawingEnabled = 0;
    Press(WM_LBUTTONDOWN, 100, 100);
    held = 0;
    // The missing-button check runs even though drawing is off.
    Move(120, 120);
    EXPECT_EQ(Drag.state, DragNone);
    EXPECT_EQ(Headless.captured, 0);
}

TEST_F(MouseDrawTest, OpeningTheMenuEndsAnyDrag)
{
    // Both menu commands are tried, each against a left and a right drag.
    for (uint32_t command : {(uint32_t)SC_KEYMENU, (uint32_t)SC_MOUSEMENU}) {
        for (uint32_t press : {(uint32_t)WM_LBUTTONDOWN, (uint32_t)WM_RBUTTONDOWN}) {
            SCOPED_TRACE(testing::Message() << "command " << command << ", press " << press);
            Press(press, 100, 100);
            int popups = Headless.popupCount;
            OnSysCommand(MainWindow, WM_SYSCOMMAND, command, 0);
            // The command opens exactly one popup, and the drag is ended and capture released by
            // the time it returns.
            EXPECT_EQ(Headless.popupCount, popups + 1);
            EXPECT_EQ(Drag.state, DragNone);
            EXPECT_EQ(Headless.captured, 0);
            // No release message reaches the handlers here, so the held mask is cleared by hand.
            held = 0;
        }
    }
}

}  // namespace
