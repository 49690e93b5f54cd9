// The system menu: the items BuildSystemMenu adds, the commands
// OnSysCommand carries out with their check marks, and the About box.
#include "app_fixture.h"
#include "app/scenes/scene_select.h"
#include "app/commands/button_face.h"
#include "app/commands/menu_ids.h"
#include "app/commands/about_box.h"
#include "app/input/scene_commands.h"
#include "app/input/system_menu.h"
#include "display/platform.h"
#include "res/resources.h"
#include "scene/scene_file.h"
#include <set>
#include <sys/stat.h>

namespace {

class SystemMenuTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SysShowWindow();
        BuildSystemMenu();
    }

    // Walks a menu depth first and adds the id of each checked string item; popup entries are
    // entered rather than recorded, so marks inside Pen, Speed and the other popups count.
    static void CollectChecked(MenuHandle menu, std::set<int> &checked)
    {
        const MenuRecord *record = MenuContents(menu);
        ASSERT_NE(record, nullptr);
        for (int i = 0; i < record->itemCount; i++) {
            const MenuItemRecord &item = record->items[i];
            if (item.kind == MenuItemPopup)
                CollectChecked(item.popup, checked);
            else if (item.checked)
                checked.insert(item.id);
        }
    }
    static std::set<int> Checked()
    {
        std::set<int> checked;
        CollectChecked(SystemMenu(), checked);
        return checked;
    }
    // Feeds an id straight to OnSysCommand as the wParam of a WM_SYSCOMMAND with lParam 0,
    // bypassing message dispatch.
    static int32_t Command(uint32_t id)
    {
        return OnSysCommand(MainWindow, WM_SYSCOMMAND, id, 0);
    }
};

struct ItemExpectation {
    int kind;
    int id;
    const char *text;
};

// Compares a menu item by item: the count first, so the loop stays inside both lists, then the
// kind always, the id only for string items, and the text for all but separators.
static void ExpectItems(MenuHandle menu, const std::vector<ItemExpectation> &expected)
{
    const MenuRecord *record = MenuContents(menu);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->itemCount, (int)expected.size());
    for (int i = 0; i < record->itemCount; i++) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(record->items[i].kind, expected[i].kind);
        if (expected[i].kind == MenuItemString) {
            EXPECT_EQ(record->items[i].id, expected[i].id);
        }
        if (expected[i].kind != MenuItemSeparator) {
            EXPECT_STREQ(record->items[i].text, expected[i].text);
        }
    }
}

TEST_F(SystemMenuTest, ItemsFollowTheStandardOnesInOrder)
{
    const int S = MenuItemString, P = MenuItemPopup, Sep = MenuItemSeparator;
    ExpectItems(SystemMenu(), {
        {S, SC_MINIMIZE, "Minimize"}, {S, SC_CLOSE, "Close"},
        {Sep, 0, ""}, {S, 10, "Drawing on"}, {S, 7, "Clear"},
        {P, 0, "Pen"}, {P, 0, "Eraser"}, {P, 0, "Kind of sand1"},
        {P, 0, "Kind of sand2"}, {P, 0, "Speed"}, {Sep, 0, ""},
        {S, 11, "About vorl"}, {Sep, 0, ""}, {P, 0, "Zoom"},
        {S, 80, "Pause"}, {S, 81, "Step one frame"}, {S, 82, "Undo"}, {S, 83, "Redo"},
        {S, 84, "Save now"}, {S, 85, "Screenshot"}, {S, 86, "Record GIF"},
        {S, 87, "Save replay"}, {S, 92, "Copy replay link"}, {S, 94, "Copy build link"}, {Sep, 0, ""},
        {S, 89, "Open\u2026"},
        {S, 90, "Save as\u2026"}, {S, 88, "Help"}});

    const std::vector<ItemExpectation> popups[] = {
        {{S, 20, "Thin"}, {S, 21, "Normal"}, {S, 22, "Thick"}},
        {{S, 30, "Small"}, {S, 31, "Normal"}, {S, 32, "Big"}},
        {{S, 50, "Normal sand"}, {S, 51, "Heavy sand"}, {S, 52, "Dusty sand"},
         {S, 53, "Boiling sand"}, {S, 54, "Magical sand"}},
        {{S, 60, "Normal sand"}, {S, 61, "Heavy sand"}, {S, 62, "Dusty sand"},
         {S, 63, "Boiling sand"}, {S, 64, "Magical sand"}},
        {{S, 40, "Stop"}, {S, 41, "Slow"}, {S, 42, "Normal"}, {S, 43, "Fast"},
         {S, 44, "No wait"}},
    };
    const MenuRecord *menu = MenuContents(SystemMenu());
    // Items 5 to 9 of the top menu are the five popups, Pen through Speed, in the same order as
    // the popups array.
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(testing::Message() << "popup " << i);
        ExpectItems(menu->items[5 + i].popup, popups[i]);
    }
}

TEST_F(SystemMenuTest, StartValuesAreChecked)
{
    // The starting marks are one per group (10 Drawing on, 21 Normal pen, 32 Big eraser, 44 No
    // wait, 53 Boiling sand, 60 Normal sand), plus 70.
    EXPECT_EQ(Checked(), (std::set<int>{10, 21, 32, 44, 53, 60, 70}));
}

TEST(SystemMenuMarks, FollowTheSettingsTheMenuIsBuiltWith)
{
    ResetMenus();
    // The fields go drawing, pen, eraser, speed, sand1, sand2, each an index into its group: pen 2
    // gives 22, eraser 0 gives 30, speed 1 gives 41, sand1 4 gives 54, sand2 2 gives 62, and
    // drawing 0 leaves 10 unchecked.
    Settings = SettingsRecord{0, 2, 0, 1, 4, 2};
    BuildSystemMenu();
    std::set<int> checked;
    for (int id = 0; id < 70; id++)
        if (MenuItemChecked(SystemMenu(), id))
            checked.insert(id);
    EXPECT_EQ(checked, (std::set<int>{22, 30, 41, 54, 62}));
    ResetMenus();
    ResetSettings();
}

TEST_F(SystemMenuTest, SettingCommandsMoveTheirGroupsMark)
{
    struct Case {
        int id;
        std::set<int> checked;
    };
    // Each row is one command and the full set of marks after it: a choice moves the mark only
    // within its own group, choosing the checked item again changes nothing, and 10 turns Drawing
    // on off and back on.
    const Case cases[] = {
        {20, {10, 20, 32, 44, 53, 60, 70}},
        {22, {10, 22, 32, 44, 53, 60, 70}},
        {30, {10, 22, 30, 44, 53, 60, 70}},
        {31, {10, 22, 31, 44, 53, 60, 70}},
        {40, {10, 22, 31, 40, 53, 60, 70}},
        {43, {10, 22, 31, 43, 53, 60, 70}},
        {54, {10, 22, 31, 43, 54, 60, 70}},
        {50, {10, 22, 31, 43, 50, 60, 70}},
        {64, {10, 22, 31, 43, 50, 64, 70}},
        {61, {10, 22, 31, 43, 50, 61, 70}},
        {61, {10, 22, 31, 43, 50, 61, 70}},  // the checked item again
        {10, {22, 31, 43, 50, 61, 70}},
        {10, {10, 22, 31, 43, 50, 61, 70}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        EXPECT_EQ(Command(c.id), 0);
        EXPECT_EQ(Checked(), c.checked);
    }
    // The settings end where the last marks point: drawing on, pen 2, eraser 1, speed 3, sand1 0,
    // sand2 1.
    ExpectSettings(1, 2, 1, 3, 0, 1);
}

TEST_F(SystemMenuTest, MarksFollowALoadedScene)
{
    // Thin pen and Stop speed are saved with the scene; the changes after the save are what
    // loading must undo.
    Command(20);
    Command(40);
    WriteSceneFile("stopped.vorl");
    Command(22);
    Command(43);
    Command(54);
    Command(10);
    snprintf(SceneFileName, sizeof SceneFileName, "stopped.vorl");
    // Pen, speed and sand1 return to the saved marks, but Drawing on, turned off by command 10
    // after the save, stays off, so 10 is missing from the set.
    ASSERT_EQ(LoadSceneAndMarks(), 1);
    EXPECT_EQ(Checked(), (std::set<int>{20, 32, 40, 53, 60, 70}));
    EXPECT_EQ(Settings.drawingEnabled, 0);
}

TEST_F(SystemMenuTest, ClearBuildsAndShowsANewSceneAndSavesNothing)
{
    Command(20);
    memset(Field, KindWall, sizeof Field);
    snprintf(SceneFileName, sizeof SceneFileName, "Default.vorl");
    int blits = Headless.blitCount;
    // Every cell was a wall; Clear rebuilds the scene, blits it at once, keeps the file name and
    // writes no Default.vorl, which stat then fails to find.
    EXPECT_EQ(Command(CmdClear), 0);
    EXPECT_EQ(Field[CellOffset(100, 300)], KindEmpty);
    EXPECT_GT(Headless.blitCount, blits);
    EXPECT_EQ(Settings.penSize, 0);
    EXPECT_EQ(Checked(), (std::set<int>{10, 20, 32, 44, 53, 60, 70}));
    EXPECT_STREQ(SceneFileName, "Default.vorl");
    struct stat info;
    EXPECT_NE(stat("Default.vorl", &info), 0);
}

TEST_F(SystemMenuTest, OtherValuesGoToTheDefaultHandling)
{
    memset(Field, KindWall, sizeof Field);
    // High bits set: not "Clear", not a setting.
    for (uint32_t id : {0x10007u, 0xFFFFFFF9u, 0x10014u, 8u, 23u, 45u, 55u, 65u})
        EXPECT_EQ(Command(id), DefaultWindowProc(MainWindow, WM_SYSCOMMAND, id, 0));
    // The ids are compared whole: 0x10007 and 0x10014 match Clear and Thin only in their low 16
    // bits, and 8, 23, 45, 55 and 65 sit just past a group's ids, yet none touches the field or
    // the marks.
    EXPECT_EQ(Field[CellOffset(100, 300)], KindWall);
    EXPECT_EQ(Checked(), (std::set<int>{10, 21, 32, 44, 53, 60, 70}));
    Command(SC_MINIMIZE);
    EXPECT_EQ(Headless.minimized, 1);
}

TEST_F(SystemMenuTest, AboutRunsDialog1)
{
    // The headless dialog delivers this one message, the OK command, so the About box ends on it.
    Headless.dialogMessage = WM_COMMAND;
    Headless.dialogWParam = 1;
    EXPECT_EQ(Command(CmdAbout), 0);
    EXPECT_EQ(Headless.dialogCount, 1);
    EXPECT_STREQ(Headless.dialogName, "DIALOG_1");
}

TEST_F(SystemMenuTest, AboutBoxEndsOnOkAndCloseOnly)
{
    struct Case {
        uint32_t message;
        uint32_t wParam;
        bool ends;
    };
    // A result of 0 means the dialog ended; only WM_CLOSE and the OK command with nothing in the
    // high word end it, so wParam is compared whole.
    const Case cases[] = {
        {WM_COMMAND, 1, true},
        {WM_CLOSE, 0, true},
        {WM_COMMAND, 2, false},        // Escape's cancel command
        {WM_COMMAND, 0x10001, false},  // another notification of the button
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << ", " << c.wParam);
        HeadlessReset();
        Headless.dialogMessage = c.message;
        Headless.dialogWParam = c.wParam;
        int result = DialogBoxRun(ABOUT_DIALOG_NAME, AboutDlgProc);
        EXPECT_EQ(Headless.dialogCount, 1);
        EXPECT_EQ(result == 0, c.ends) << "result " << result;
    }
}

TEST_F(SystemMenuTest, AboutBoxPaintsWithTheButtonFaceBrush)
{
    // The brush is created first; both colour messages answer with its handle so dialog and text
    // are painted with it, while init and paint return 0.
    CreateButtonFaceBrush();
    ASSERT_NE(ButtonFaceBrush.handle, 0);
    EXPECT_EQ(AboutDlgProc(1, WM_CTLCOLORDLG, 0, 0), ButtonFaceBrush.handle);
    EXPECT_EQ(AboutDlgProc(1, WM_CTLCOLORSTATIC, 0, 0), ButtonFaceBrush.handle);
    EXPECT_EQ(AboutDlgProc(1, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(AboutDlgProc(1, WM_PAINT, 0, 0), 0);
}

}  // namespace
