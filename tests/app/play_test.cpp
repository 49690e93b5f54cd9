// The play comforts on the headless platform: the shortcut keys, Pause,
// "Step one frame", "Save now", the zoom and its menu, and the stopped
// cycle's present of what the player changed.
#include "app_fixture.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "app/start/win_main.h"
#include "app/start/app_main.h"
#include "app/start/command_line.h"
#include "app/start/frame_cycle.h"
#include "app/commands/menu_ids.h"
#include "app/input/shortcuts.h"
#include "app/input/system_menu.h"
#include "display/drop.h"
#include "paint/palette.h"
#include "display/window.h"
#include "sim/grains.h"
#include <sys/stat.h>
#include <vector>

namespace {

// Each test starts with colors reset, a command line of just "vorl" and a default CommandLine
// record, so StartUp sees no options unless a test sets them.
class PlayTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetColors();
        ProgramArgCount = 1;
        // args is a member, so ProgramArgs points into storage that lasts as long as the fixture.
        ProgramArgs = args;
        CommandLine = CommandLineRecord();
    }

    static void Key(uint32_t virtualKey, uint32_t modifiers = 0)
    {
        WndProc(MainWindow, WM_KEYDOWN, MakeKeyParam(virtualKey, modifiers), 1);
    }
    static void Command(int id) { WndProc(MainWindow, WM_SYSCOMMAND, (uint32_t)id, 0); }
    static bool Checked(int id) { return MenuItemChecked(SystemMenu(), id); }

    // The items of the "Zoom" popup: the item before "Pause".
    static const MenuRecord *ZoomPopup()
    {
        // The search starts at 1 because it reads the item before Pause. It returns null when
        // there is no Pause item.
        const MenuRecord *menu = MenuContents(SystemMenu());
        for (int i = 1; i < menu->itemCount; i++)
            if (menu->items[i].kind == MenuItemString && menu->items[i].id == CmdPause)
                return MenuContents(menu->items[i - 1].popup);
        return nullptr;
    }

    char program[5] = "vorl";
    char *args[2] = {program, nullptr};
};

TEST(Shortcuts, KeysAndModifiersStandForTheirCommands)
{
    struct Case {
        uint32_t key, modifiers;
        int32_t command;
    };
    // Keys told apart by their modifiers alone, which must match exactly.
    const Case cases[] = {
        {'Z', KeyControl, CmdUndo},
        {'Z', KeyControl | KeyShift, CmdRedo},
        {VK_F12, 0, CmdScreenshot},
        {VK_F12, KeyShift, CmdRecordGif},
        {VK_F9, 0, CmdSaveReplay},
        {VK_OEM_PLUS, KeyControl | KeyShift, CmdZoomIn},
        {'S', KeyControl, CmdSaveNow},
        {'S', KeyControl | KeyShift, CmdSaveAs},
        {'O', KeyControl, CmdOpen},
        {VK_F1, 0, CmdHelp},
        {VK_SPACE, KeyControl, 0},
        {'S', 0, 0},
        {'O', KeyControl | KeyShift, 0},
        {VK_F1, KeyShift, 0},
        {'Z', 0, 0},
        {VK_F12, KeyControl, 0},
        {VK_OEM_PLUS, 0, 0},
        {VK_LEFT, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        EXPECT_EQ(ShortcutCommand(MakeKeyParam(c.key, c.modifiers)), c.command);
    }
}

TEST_F(PlayTest, ItemsAfterAboutShowTheirFirstKey)
{
    // StartUp builds the menu whose items these are.
    StartUp();
    const MenuRecord *menu = MenuContents(SystemMenu());
    struct Case {
        int id;
        uint32_t shortcut;
    };
    const Case cases[] = {
        {CmdPause, MakeKeyParam(VK_SPACE, 0)},
        {CmdStepFrame, MakeKeyParam(VK_OEM_PERIOD, 0)},
        {CmdUndo, MakeKeyParam('Z', KeyControl)},
        {CmdRedo, MakeKeyParam('Y', KeyControl)},
        {CmdSaveNow, MakeKeyParam('S', KeyControl)},
        {CmdScreenshot, MakeKeyParam(VK_F12, 0)},
        {CmdRecordGif, MakeKeyParam(VK_F12, KeyShift)},
        {CmdSaveReplay, MakeKeyParam(VK_F9, 0)},
        {CmdOpen, MakeKeyParam('O', KeyControl)},
        {CmdSaveAs, MakeKeyParam('S', KeyControl | KeyShift)},
        {CmdHelp, MakeKeyParam(VK_F1, 0)},
        {CmdClear, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.id);
        const MenuItemRecord *found = nullptr;
        for (int i = 0; i < menu->itemCount; i++)
            if (menu->items[i].kind == MenuItemString && menu->items[i].id == c.id)
                found = &menu->items[i];
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->shortcut, c.shortcut);
    }
}

TEST_F(PlayTest, PauseGoesBackToTheSpeedSetBeforeAndTheMarkFollows)
{
    StartUp();
    struct Case {
        const char *what;
        int command;  // 0: Space
        int speed;
    };
    // The start speed is 4. Space stops, and resumes the last nonzero speed. Choosing Stop from
    // the menu keeps that speed too, so Fast then Stop resumes Fast. The Pause item behaves like
    // Space.
    const Case cases[] = {
        {"Space stops", 0, 0},
        {"Space resumes the start speed", 0, 4},
        {"Slow from the menu", CmdSpeedBase + 1, 1},
        {"Space stops", 0, 0},
        {"Space resumes Slow", 0, 1},
        {"Fast, then Stop from the menu", CmdSpeedBase + 3, 3},
        {"Stop from the menu", CmdSpeedBase, 0},
        {"Space resumes Fast", 0, 3},
        {"the menu item Pause", CmdPause, 0},
        {"the menu item Pause again", CmdPause, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command == 0)
            Key(VK_SPACE);
        else
            Command(c.command);
        EXPECT_EQ(Settings.speed, c.speed);
        // Exactly one speed item is checked: the current speed.
        for (int speed = 0; speed < SpeedItemCount; speed++)
            EXPECT_EQ(Checked(CmdSpeedBase + speed), speed == c.speed) << speed;
    }
}

TEST_F(PlayTest, PauseResumesTheSpeedRunningBeforeAStoppedSceneLoaded)
{
    StartUp();
    Command(CmdSpeedBase);
    // The scene is written while stopped, so loading it stops the cycle.
    WriteSceneFile("stopped.vorl");
    Command(CmdSpeedBase + 2);
    WndProc(MainWindow, WM_DROPFILES, DropStoreFiles("stopped.vorl"), 0);
    ASSERT_EQ(Settings.speed, 0);
    Key(VK_SPACE);
    // Space resumes 2, the speed running before the drop, not the one saved with the scene.
    EXPECT_EQ(Settings.speed, 2);
    EXPECT_TRUE(Checked(CmdSpeedBase + 2));
}

TEST_F(PlayTest, StepStopsARunningCycleThenAsksForOneFrameEachTime)
{
    StartUp();
    // While running, the first step only stops the cycle and asks for no frame. Each later step,
    // by key or menu, asks for one.
    Key(VK_OEM_PERIOD);
    EXPECT_EQ(Settings.speed, 0);
    EXPECT_TRUE(Checked(CmdSpeedBase));
    EXPECT_EQ(FrameCycle.stepsRequested, 0);
    Key(VK_OEM_PERIOD);
    EXPECT_EQ(FrameCycle.stepsRequested, 1);
    Command(CmdStepFrame);
    EXPECT_EQ(FrameCycle.stepsRequested, 2);
    EXPECT_EQ(Settings.speed, 0);
}

TEST_F(PlayTest, SaveNowWritesTheCurrentSceneFile)
{
    StartUp();
    Field[CellOffset(100, 300)] = KindWall;
    struct stat info;
    // The file must not exist beforehand, so that the key is what creates it.
    ASSERT_NE(stat("Default.vorl", &info), 0);
    Key('S', KeyControl);
    ASSERT_EQ(stat("Default.vorl", &info), 0);
    memset(Field, 0, sizeof Field);
    ASSERT_EQ(LoadScene(), 1);
    // Only the kind bits are compared after the reload.
    EXPECT_EQ(Field[CellOffset(100, 300)] & CellKindMask, KindWall);
    EXPECT_STREQ(SceneFileName, "Default.vorl");
}

TEST_F(PlayTest, StartZoomAndTheZoomItemsFollowTheScreen)
{
    struct Case {
        int workWidth, workHeight, commandLineZoom;
        int zoom, items;
    };
    // The offered count is the largest zoom whose window fits. The default start zoom need not be
    // the largest: at 3840 x 2160 it is 4 of 5. A smaller --zoom is kept as given, and the tiniest
    // work area still offers 1x.
    const Case cases[] = {
        // Offered: the zooms whose window fits the whole work area (3x
        // at 1920 x 1080 would be 1206 pixels tall); a larger --zoom is
        // brought down to the largest of them.
        {1024, 768, 0, 1, 1},
        {1920, 1080, 0, 2, 2},
        {3840, 2160, 0, 4, 5},
        {2700, 3300, 0, 7, 7},
        {1024, 768, 3, 1, 1},
        {1920, 1080, 3, 2, 2},
        {3840, 2160, 5, 5, 5},
        {3840, 2160, 6, 5, 5},
        {3840, 2160, 1, 1, 5},
        {200, 100, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.workWidth << " x " << c.workHeight << " zoom "
                                        << c.commandLineZoom);
        // Platform, messages and menus are reset so that each StartUp builds the menu afresh.
        HeadlessReset();
        ResetMessages();
        ResetMenus();
        Headless.workWidth = c.workWidth;
        Headless.workHeight = c.workHeight;
        CommandLine.zoom = c.commandLineZoom;
        StartUp();
        EXPECT_EQ(Zoom.zoom, c.zoom);
        EXPECT_EQ(Headless.zoom, c.zoom);
        const MenuRecord *popup = ZoomPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->itemCount, c.items);
        // The last item's text is the offered count followed by "x".
        EXPECT_STREQ(popup->items[c.items - 1].text, std::to_string(c.items).append("x").c_str());
        for (int i = 0; i < c.items; i++)
            EXPECT_EQ(popup->items[i].checked, i + 1 == c.zoom) << i;
    }
}

TEST_F(PlayTest, ZoomCommandsAndKeysStayWithinTheOfferedItems)
{
    Headless.workWidth = 3840;
    Headless.workHeight = 2160;
    StartUp();  // 4x, offered 1x-5x
    struct Case {
        const char *what;
        int command;  // 0: Ctrl+Plus, -1: Ctrl+Minus
        int zoom;
    };
    // Ctrl+Plus and Ctrl+Minus stop at the first and last offered items. Commands for zooms beyond
    // the offered ones change nothing.
    const Case cases[] = {
        {"Ctrl+Plus", 0, 5},          {"Ctrl+Plus at the last item", 0, 5},
        {"8x is not offered", CmdZoomBase + 7, 5},                  {"6x is not offered", CmdZoomBase + 5, 5},
        {"1x", CmdZoomBase, 1},       {"Ctrl+Minus at 1x", -1, 1},  {"Ctrl+Plus", 0, 2},
        {"3x", CmdZoomBase + 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command == 0)
            Key(VK_OEM_PLUS, KeyControl);
        else if (c.command == -1)
            Key(VK_OEM_MINUS, KeyControl);
        else
            Command(c.command);
        EXPECT_EQ(Zoom.zoom, c.zoom);
        EXPECT_EQ(Headless.zoom, c.zoom);
        // Items up to ZoomMax are checked, so an item that is not offered is never marked.
        for (int i = 0; i < ZoomMax; i++)
            EXPECT_EQ(Checked(CmdZoomBase + i), i + 1 == c.zoom) << i;
    }
}

TEST_F(PlayTest, UndoRedoAndCaptureKeysAtStartLeaveTheSceneAlone)
{
    StartUp();
    std::vector<Cell> before(Field, Field + FieldCells);
    // At start there is nothing to undo or redo, and the capture keys must not change the field or
    // the settings, or minimize the window.
    for (uint32_t key : {(uint32_t)'Z', (uint32_t)'Y'})
        Key(key, KeyControl);
    Key(VK_F12);
    Key(VK_F12, KeyShift);
    EXPECT_EQ(std::vector<Cell>(Field, Field + FieldCells), before);
    ExpectSettings(1, 1, 2, 4, 3, 0);
    EXPECT_EQ(Headless.minimized, 0);
}

// The stopped cycle's hold, fed by timed messages. The last message ends it.
class HoldTest : public PlayTest {
protected:
    // Starts up and stops the cycle, clears the first start's note and runs its pending paint.
    // Only then are the blit count and the grain list recorded, so a test counts only the presents
    // and grain moves it causes.
    void SetUp() override
    {
        PlayTest::SetUp();
        StartUp();
        Command(CmdSpeedBase);
        // A first start's note is no part of these; the paint it asked
        // for comes before the count.
        ResetTitleNote();
        SysUpdateWindow();
        blits = Headless.blitCount;
        grains.assign(ParticleList.entries, ParticleList.entries + ParticleList.count);
    }
    bool GrainsMoved()
    {
        // Any change in the grains' entries, their order or their count counts as moved.
        return std::vector<int32_t>(ParticleList.entries, ParticleList.entries + ParticleList.count) != grains;
    }
    // The headless screen is indexed by row, then column.
    ColorValue Shown(int x, int y) { return Headless.screen[y][x]; }

    int blits;
    std::vector<int32_t> grains;
};

TEST_F(HoldTest, AStrokeWhileStoppedIsPresentedWithoutAStep)
{
    ColorValue wall = Palette.backBufferColors[KindWall];
    ASSERT_NE(Shown(100, 300), wall);
    HeadlessPostAt(10, WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(100, 300));
    HeadlessPostAt(20, WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(100, 300));
    HeadlessPostAt(30, WM_LBUTTONUP, 0, MakePointParam(100, 300));
    // The speed command at tick 1000 ends the hold, which then returns false.
    HeadlessPostAt(1000, WM_SYSCOMMAND, CmdSpeedBase + 4, 0);
    EXPECT_FALSE(HoldWhileStopped());
    // The stroke is presented by exactly one blit, and the grains did not move, so no step ran.
    EXPECT_EQ(Headless.blitCount, blits + 1);
    EXPECT_EQ(Shown(100, 300), wall);
    EXPECT_FALSE(GrainsMoved());
}

TEST_F(HoldTest, ADroppedSceneWhileStoppedIsPresented)
{
    WriteSceneFile("walled.vorl");
    Field[CellOffset(100, 300)] = KindWall;
    WriteSceneFile("walled.vorl");
    Field[CellOffset(100, 300)] = KindEmpty;
    // The field was emptied again after writing, so the wall can only come from the dropped file.
    HeadlessPostAt(10, WM_DROPFILES, DropStoreFiles("walled.vorl"), 0);
    HeadlessPostAt(1000, WM_SYSCOMMAND, CmdSpeedBase + 1, 0);
    EXPECT_FALSE(HoldWhileStopped());
    EXPECT_EQ(Headless.blitCount, blits + 1);
    EXPECT_EQ(Shown(100, 300), Palette.backBufferColors[KindWall]);
}

TEST_F(HoldTest, NothingChangedNothingPresented)
{
    HeadlessPostAt(10, WM_MOUSEMOVE, 0, MakePointParam(100, 300));
    HeadlessPostAt(2000, WM_KEYDOWN, MakeKeyParam(VK_SPACE, 0), 1);
    EXPECT_FALSE(HoldWhileStopped());
    EXPECT_EQ(Headless.blitCount, blits);
    // The buttonless move presents nothing. The Space key ends the hold and resumes speed 4.
    EXPECT_EQ(Settings.speed, 4);
}

TEST_F(HoldTest, EachStepKeyEndsTheHoldOnceStillStopped)
{
    HeadlessPostAt(10, WM_KEYDOWN, MakeKeyParam(VK_OEM_PERIOD, 0), 1);
    HeadlessPostAt(10, WM_KEYDOWN, MakeKeyParam(VK_OEM_PERIOD, 0), 1);
    // Two step keys in one pump end two holds, one each, with true. The hold itself moves no
    // grain.
    EXPECT_TRUE(HoldWhileStopped());
    EXPECT_TRUE(HoldWhileStopped());
    EXPECT_EQ(Settings.speed, 0);
    EXPECT_FALSE(GrainsMoved());
    // The third hold lasts until the speed changes; a step asked for in
    // the same pump is dropped with it.
    HeadlessPostAt(Headless.ticks + 10, WM_KEYDOWN, MakeKeyParam(VK_OEM_PERIOD, 0), 1);
    HeadlessPostAt(Headless.ticks + 10, WM_KEYDOWN, MakeKeyParam(VK_SPACE, 0), 1);
    // The Space key ends the hold with false, and the step posted at the same tick leaves no
    // request behind.
    EXPECT_FALSE(HoldWhileStopped());
    EXPECT_EQ(FrameCycle.stepsRequested, 0);
}

}  // namespace
