/*
 * Tests WndProc's dispatch: a message goes to the newest handler registered for it, then to
 * WndProc's own case if it has one, whose result wins, and without either to DefaultWindowProc. It
 * also checks the click and key rings the own cases fill, the default handling of system commands,
 * and how MakeMouseKeyParam packs buttons and modifiers.
 */
#include "display_fixture.h"

namespace {

// What the handlers saw, for the cases below.
struct HandlerLog {
    // Calls are counted per handler, so a test can see which of two ran.
    int olderCalls, newerCalls;
    uint32_t lastMessage, lastWParam;
    int32_t lastLParam;
};
// Reset by the fixture before every test.
HandlerLog Log;

int32_t OlderHandler(WindowHandle, uint32_t, uint32_t, int32_t)
{
    Log.olderCalls++;
    // A result different from the newer handler's, so the return value names the handler that ran.
    return 11;
}

int32_t NewerHandler(WindowHandle, uint32_t message, uint32_t wParam, int32_t lParam)
{
    Log.newerCalls++;
    Log.lastMessage = message;
    Log.lastWParam = wParam;
    Log.lastLParam = lParam;
    return 5;
}

class Dispatch : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Log = HandlerLog();
    }
};

TEST_F(Dispatch, OnlyTheNewestHandlerForAMessageRuns)
{
    RegisterMessageHandler(WM_COMMAND, OlderHandler);
    RegisterMessageHandler(WM_COMMAND, NewerHandler);
    // Registering a second handler for WM_COMMAND replaces the first: only 5 comes back.
    EXPECT_EQ(WndProc(MainWindow, WM_COMMAND, 3, 4), 5);
    EXPECT_EQ(Log.newerCalls, 1);
    EXPECT_EQ(Log.olderCalls, 0);
    EXPECT_EQ(Log.lastWParam, 3u);
    EXPECT_EQ(Log.lastLParam, 4);
}

TEST_F(Dispatch, HandlersForOtherMessagesAreSkipped)
{
    RegisterMessageHandler(WM_COMMAND, OlderHandler);
    RegisterMessageHandler(WM_DROPFILES, NewerHandler);
    EXPECT_EQ(WndProc(MainWindow, WM_COMMAND, 0, 0), 11);
    EXPECT_EQ(Log.newerCalls, 0);
}

TEST_F(Dispatch, OwnCaseRunsAfterTheHandlerAndDropsItsResult)
{
    RegisterMessageHandler(WM_LBUTTONDOWN, NewerHandler);
    // The handler sees the click, then WndProc's own case records it in the click ring and returns
    // 0, not the handler's 5.
    EXPECT_EQ(WndProc(MainWindow, WM_LBUTTONDOWN, 0, MakePointParam(10, 20)), 0);
    EXPECT_EQ(Log.newerCalls, 1);
    ASSERT_EQ(ClickRing.writePos, 1);
    EXPECT_EQ(ClickRing.clicks[0].x, 10);
    EXPECT_EQ(ClickRing.clicks[0].y, 20);
    EXPECT_EQ(ClickRing.clicks[0].button, 1);
}

TEST_F(Dispatch, ClicksKeepTheirButtonAndUnsignedPosition)
{
    WndProc(MainWindow, WM_RBUTTONDOWN, 0, MakePointParam(10, 20));
    WndProc(MainWindow, WM_LBUTTONDOWN, 0, MakePointParam(-3, -1));
    WndProc(MainWindow, WM_LBUTTONUP, 0, MakePointParam(1, 1));  // no click
    ASSERT_EQ(ClickRing.writePos, 2);
    EXPECT_EQ(ClickRing.clicks[0].button, 2);
    EXPECT_EQ(ClickRing.clicks[0].x, 10);
    // Coordinates are kept as unsigned 16-bit values: -3 becomes 65533 and -1 becomes 65535.
    EXPECT_EQ(ClickRing.clicks[1].x, 65533);
    EXPECT_EQ(ClickRing.clicks[1].y, 65535);
}

TEST_F(Dispatch, AMessageWithNeitherHandlerNorOwnCaseGoesToTheDefault)
{
    // WM_CLOSE's default handling destroys the window, which sends
    // WM_DESTROY, which posts the quit message.
    EXPECT_EQ(WndProc(MainWindow, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Headless.windowDestroyed, 1);
    EXPECT_EQ(Pump.quitPosted, 1);
    EXPECT_EQ(Pump.exitCode, 0);
}

TEST_F(Dispatch, AHandlerTakesTheDefaultHandlingsPlace)
{
    RegisterMessageHandler(WM_CLOSE, NewerHandler);
    EXPECT_EQ(WndProc(MainWindow, WM_CLOSE, 0, 0), 5);
    // With a handler, WM_CLOSE neither destroys the window nor posts quit.
    EXPECT_EQ(Headless.windowDestroyed, 0);
    EXPECT_EQ(Pump.quitPosted, 0);
}

TEST_F(Dispatch, KeyDownQueuesTheCodesOfArrowsAndDeleteOnly)
{
    const struct {
        uint32_t virtualKey;
        int code;  // -1: nothing queued
    } cases[] = {
        {VK_LEFT, 29}, {VK_RIGHT, 28}, {VK_UP, 30}, {VK_DOWN, 31}, {VK_DELETE, 17}, {VK_F1, -1}, {'A', -1},
        // The modifiers held at the press do not change the key.
        {MakeKeyParam(VK_LEFT, KeyShift | KeyControl), 29}, {MakeKeyParam(VK_DELETE, KeyControl), 17},
    };
    for (const auto &c : cases) {
        ResetMessages();
        // WM_KEYDOWN is handled by WndProc itself and returns 0 whether or not a code was queued.
        EXPECT_EQ(WndProc(MainWindow, WM_KEYDOWN, c.virtualKey, 0), 0);
        if (c.code < 0) {
            EXPECT_EQ(KeyRing.writePos, 0) << c.virtualKey;
        } else {
            ASSERT_EQ(KeyRing.writePos, 1) << c.virtualKey;
            EXPECT_EQ(KeyRing.keys[0], c.code) << c.virtualKey;
        }
    }
}

TEST_F(Dispatch, CharQueuesTheLowByteAndAFullRingDropsTheRest)
{
    // wParams 0x100 to 0x1FE leave bytes 0 to 254 in the ring, 255 entries in all.
    for (int i = 0; i < 255; i++)
        WndProc(MainWindow, WM_CHAR, 0x100 + (uint32_t)i, 0);
    EXPECT_EQ(KeyRing.writePos, 255);
    EXPECT_EQ(KeyRing.keys[7], 7);
    // The ring is full at 255 entries: this one is dropped, the write position stays, nothing is
    // read, and slot 255 stays zero.
    WndProc(MainWindow, WM_CHAR, 'x', 0);
    EXPECT_EQ(KeyRing.writePos, 255);
    EXPECT_EQ(KeyRing.readPos, 0);
    EXPECT_EQ(KeyRing.keys[255], 0);
}

TEST_F(Dispatch, AFullClickRingDropsTheNewClick)
{
    for (int i = 0; i < 300; i++)
        WndProc(MainWindow, WM_LBUTTONDOWN, 0, MakePointParam(i, 0));
    // Of 300 clicks only the first 255 are kept, x from 0 to 254, and slot 255 is left empty.
    EXPECT_EQ(ClickRing.writePos, 255);
    EXPECT_EQ(ClickRing.clicks[254].x, 254);
    EXPECT_EQ(ClickRing.clicks[255].x, 0);
}

TEST_F(Dispatch, SystemCommandsGetTheirDefaultHandling)
{
    SysShowWindow();
    EXPECT_EQ(DefaultWindowProc(MainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
    EXPECT_EQ(Headless.minimized, 1);
    // Minimizing leaves the client area 0 wide.
    EXPECT_EQ(WindowState.clientWidth, 0);

    Headless.popupChoice = 42;
    DefaultWindowProc(MainWindow, WM_SYSCOMMAND, SC_KEYMENU, 0);
    DefaultWindowProc(MainWindow, WM_SYSCOMMAND, SC_MOUSEMENU, 0);
    // Both menu commands open the popup, one each.
    EXPECT_EQ(Headless.popupCount, 2);

    // The low four bits belong to the window system.
    DefaultWindowProc(MainWindow, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
    EXPECT_EQ(Headless.windowDestroyed, 1);
    EXPECT_EQ(Pump.quitPosted, 1);

    // An unknown system command is answered with 0.
    EXPECT_EQ(DefaultWindowProc(MainWindow, WM_SYSCOMMAND, 0xF000, 0), 0);
    EXPECT_EQ(DefaultWindowProc(MainWindow, WM_ERASEBKGND, 0, 0), 0);
}

TEST_F(Dispatch, SystemCloseSendsCloseToItsHandler)
{
    RegisterMessageHandler(WM_CLOSE, NewerHandler);
    // The default SC_CLOSE goes through dispatch as WM_CLOSE, so a handler for WM_CLOSE can stop
    // the close.
    DefaultWindowProc(MainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Log.newerCalls, 1);
    EXPECT_EQ(Log.lastMessage, (uint32_t)WM_CLOSE);
    EXPECT_EQ(Headless.windowDestroyed, 0);
}

// Each held button and modifier sets its own bit, as the window system
// numbers them; the program's drags read these bits.
TEST(MouseKeyParam, EachHeldButtonAndModifierSetsItsOwnBit)
{
    const struct {
        bool left, right, middle, shift, control;
        uint32_t expected;
    } cases[] = {
        {false, false, false, false, false, 0x00},
        {true, false, false, false, false, 0x01},
        {false, true, false, false, false, 0x02},
        {false, false, true, false, false, 0x10},
        {false, false, false, true, false, 0x04},
        {false, false, false, false, true, 0x08},
        {true, true, true, true, true, 0x1F},
    };
    // Example: all five held give 0x01 + 0x02 + 0x10 + 0x04 + 0x08 = 0x1F.
    for (const auto &c : cases)
        EXPECT_EQ(MakeMouseKeyParam(c.left, c.right, c.middle, c.shift, c.control), c.expected) << c.expected;
}

}  // namespace
