/*
 * Tests the window layer against the headless backend: size messages set the client size, and
 * presenting or painting copies the field through the palette into the headless screen, counted in
 * blits. The fixture gives each byte value its own colour and fills the field with every value, so
 * Shown gives the exact colour expected at a pixel. Other tests cover showing, minimising,
 * destroying and start-up without a back buffer.
 */
#include <cstring>
#include "app/start/win_main.h"
#include "paint/palette.h"
#include "display_fixture.h"
#include "sim/field.h"

namespace {

class Window : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A known colour per byte value, and a field of every value.
        for (int i = 0; i < PaletteSize; i++)
            Palette.backBufferColors[i] = MakeColor(i, 255 - i, i / 2);
        for (int i = 0; i < FieldCells; i++)
            Field[i] = (Cell)((i * 7 + i / FieldWidth) & 255);
    }
    // Zeroes the shared field and palette so that later tests do not inherit this fixture's
    // colours.
    void TearDown() override
    {
        memset(Field, 0, sizeof Field);
        memset(Palette.backBufferColors, 0, sizeof Palette.backBufferColors);
    }
    static ColorValue Shown(int x, int y) { return Palette.backBufferColors[Field[CellOffset(x, y)]]; }
};

TEST_F(Window, SizeMessagesSetTheClientSizeAndPresentCopiesIt)
{
    EXPECT_EQ(WindowState.clientWidth, 0);
    PresentSurface();
    EXPECT_EQ(Headless.blitCount, 0);  // nothing before the first WM_SIZE

    // Showing the window leads to a client size of 336 by 402, which the tests then expect as the
    // blit size.
    SysShowWindow();
    EXPECT_EQ(WindowState.clientWidth, 336);
    EXPECT_EQ(WindowState.clientHeight, 402);
    PresentSurface();
    EXPECT_EQ(Headless.blitCount, 1);
    EXPECT_EQ(Headless.lastBlitWidth, 336);
    EXPECT_EQ(Headless.lastBlitHeight, 402);
    for (int y : {0, 1, 200, 401})
        for (int x : {0, 5, 335})
            EXPECT_EQ(Headless.screen[y][x], Shown(x, y)) << x << "," << y;
}

TEST_F(Window, NothingIsPresentedWhileMinimisedAndAllAgainAfterwards)
{
    SysShowWindow();
    // Minimising sets the client size to zero, and presenting then blits nothing until the next
    // WM_SIZE.
    SendWindowMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(WindowState.clientWidth, 0);
    EXPECT_EQ(WindowState.clientHeight, 0);
    PresentSurface();
    EXPECT_EQ(Headless.blitCount, 0);

    SendWindowMessage(WM_SIZE, 0, MakePointParam(336, 402));
    PresentSurface();
    EXPECT_EQ(Headless.blitCount, 1);
    EXPECT_EQ(Headless.lastBlitWidth, 336);
    EXPECT_EQ(Headless.lastBlitHeight, 402);
}

TEST_F(Window, PaintCopiesEveryRowAcrossTheClientWidth)
{
    SendWindowMessage(WM_SIZE, 0, MakePointParam(200, 100));
    PresentSurface();
    EXPECT_EQ(Headless.lastBlitWidth, 200);
    EXPECT_EQ(Headless.lastBlitHeight, 100);

    memset(Headless.screen, 0, sizeof Headless.screen);
    // Painting copies all 402 field rows but only the 200 client columns, so column 200 keeps the
    // zero written by the memset.
    EXPECT_EQ(WndProc(MainWindow, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(Headless.lastBlitWidth, 200);
    EXPECT_EQ(Headless.lastBlitHeight, 402);
    EXPECT_EQ(Headless.screen[401][199], Shown(199, 401));
    EXPECT_EQ(Headless.screen[401][200], 0u);
}

TEST_F(Window, ShowingPaintsAtTheNextPumpOrUpdate)
{
    SysShowWindow();
    EXPECT_EQ(Headless.blitCount, 0);
    SysUpdateWindow();
    EXPECT_EQ(Headless.blitCount, 1);
    // An invalidated window is painted by the next pump only; a second pump finds nothing to
    // paint.
    SysInvalidate();
    PumpEvents();
    EXPECT_EQ(Headless.blitCount, 2);
    PumpEvents();
    EXPECT_EQ(Headless.blitCount, 2);
}

int DestroyMessages;
int32_t CountDestroy(WindowHandle, uint32_t, uint32_t, int32_t)
{
    DestroyMessages++;
    return 9;
}

TEST_F(Window, DestroyingSendsDestroyOnceWhichPostsTheQuit)
{
    DestroyMessages = 0;
    RegisterMessageHandler(WM_DESTROY, CountDestroy);
    // A second DestroyWindow changes nothing, and the quit is posted with code 0 although the
    // handler returns 9.
    DestroyWindow();
    DestroyWindow();
    EXPECT_EQ(Headless.windowDestroyed, 1);
    EXPECT_EQ(WindowState.destroyed, 1);
    EXPECT_EQ(DestroyMessages, 1);
    EXPECT_EQ(Pump.quitPosted, 1);
    EXPECT_EQ(Pump.exitCode, 0);
}

TEST_F(Window, WithoutABackBufferTheOneErrorBoxShowsAndStartUpEndsWithZero)
{
    // With the back buffer failing, WinMain still records the argument count and returns 0 after
    // one error box, without showing the window.
    Headless.failBackBuffer = 1;
    char name[] = "vorl";
    char *argv[] = {name, nullptr};
    EXPECT_EQ(WinMain(1, argv), 0);
    EXPECT_EQ(Headless.messageBoxCount, 1);
    EXPECT_STREQ(Headless.messageBoxText, "ERROR");
    EXPECT_STREQ(Headless.messageBoxCaption, "ERROR");
    EXPECT_EQ(Headless.windowShown, 0);
    EXPECT_EQ(ProgramArgCount, 1);
}

}  // namespace
