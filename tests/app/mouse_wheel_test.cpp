// The mouse wheel over the field steps the pen's size, or the eraser's
// while the right button is held, through the menu's own commands: the
// marks move, the note names the size, and the journal keeps it as the
// command the menu would have sent.
#include "capture_fixture.h"
#include <string>
#include "app/input/mouse_wheel.h"
#include "app/replay/replay_journal.h"

namespace {

class MouseWheelTest : public CaptureTest {
protected:
    static bool Checked(int id) { return MenuItemChecked(SystemMenu(), id); }
    static void Wheel(int notches, uint32_t held)
    {
        SendWindowMessage(WM_MOUSEWHEEL, MakeWheelParam(notches * WheelDelta, held), MakePointParam(100, 200));
    }
};

TEST_F(MouseWheelTest, EachNotchStepsThePenOrWhileErasingTheEraser)
{
    const struct {
        int notches;       // away from the player positive
        uint32_t held;
        int pen, eraser;   // sizes after it, from Thin and Small
        const char *title;
    } turns[] = {
        {1, 0, 1, 0, "Vorl - pen: Normal"},
        {1, MK_LBUTTON, 2, 0, "Vorl - pen: Thick"},
        {1, 0, 2, 0, "Vorl - pen: Thick, the largest"},
        {1, MK_RBUTTON, 2, 1, "Vorl - eraser: Normal"},
        {1, MK_RBUTTON | MK_SHIFT, 2, 2, "Vorl - eraser: Big"},
        {-1, MK_RBUTTON, 2, 1, "Vorl - eraser: Normal"},
        {-1, 0, 1, 1, "Vorl - pen: Normal"},
        {-1, 0, 0, 1, "Vorl - pen: Thin"},
        {-1, 0, 0, 1, "Vorl - pen: Thin, the smallest"},
        {-1, MK_RBUTTON, 0, 0, "Vorl - eraser: Small"},
        {-1, MK_RBUTTON, 0, 0, "Vorl - eraser: Small, the smallest"},
    };
    Command(CmdPenBase + 0);
    Command(CmdEraserBase + 0);
    for (const auto &t : turns) {
        SCOPED_TRACE(t.title);
        Wheel(t.notches, t.held);
        EXPECT_EQ(Settings.penSize, t.pen);
        EXPECT_EQ(Settings.eraserSize, t.eraser);
        EXPECT_EQ(std::string(Headless.title), t.title);
        for (int i = 0; i < PenItemCount; i++) {
            EXPECT_EQ(Checked(CmdPenBase + i), i == t.pen) << "pen item " << i;
            EXPECT_EQ(Checked(CmdEraserBase + i), i == t.eraser) << "eraser item " << i;
        }
    }
    // A turn of no notch (a touchpad's rounding) changes nothing.
    Headless.title[0] = 0;
    Wheel(0, 0);
    EXPECT_EQ(Settings.penSize, 0);
    EXPECT_STREQ(Headless.title, "");
}

// The wheel during an eraser drag: the drag goes on at the new size, as
// after the menu's item.
TEST_F(MouseWheelTest, TheEraserDragGoesOnAtTheNewSize)
{
    Command(CmdEraserBase + 0);
    SendWindowMessage(WM_RBUTTONDOWN, MK_RBUTTON, MakePointParam(100, 200));
    Wheel(2, MK_RBUTTON);
    EXPECT_EQ(Settings.eraserSize, 2);
    EXPECT_EQ(Drag.state, DragEraser);
    SendWindowMessage(WM_RBUTTONUP, 0, MakePointParam(100, 200));
}

}  // namespace
