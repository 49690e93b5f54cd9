/*
 * Tests the menu store: a system menu made on first use, popups and items appended into bounded
 * tables, and check marks found by command id through nested popups; the last test follows a
 * choice from the popup back to the window as a WM_SYSCOMMAND.
 */
#include <cstring>
#include "display_fixture.h"

namespace {

using Menu = DisplayTest;

TEST_F(Menu, TheSystemMenuStartsWithMinimizeAndClose)
{
    MenuHandle menu = SystemMenu();
    ASSERT_NE(menu, 0);
    // The system menu is made once and the same handle returned after.
    EXPECT_EQ(SystemMenu(), menu);
    const MenuRecord *record = MenuContents(menu);
    ASSERT_EQ(record->itemCount, 2);
    EXPECT_STREQ(record->items[0].text, "Minimize");
    EXPECT_EQ(record->items[0].id, SC_MINIMIZE);
    EXPECT_STREQ(record->items[1].text, "Close");
    EXPECT_EQ(record->items[1].id, SC_CLOSE);
}

TEST_F(Menu, CheckMarksFollowTheCommandIdThroughPopups)
{
    MenuHandle system = SystemMenu();
    MenuHandle speed = MenuCreatePopup();
    MenuAppendItem(speed, 40, "Stop");
    MenuAppendItem(speed, 44, "No wait");
    MenuAppendSeparator(system);
    MenuAppendPopup(system, speed, "Speed");
    MenuAppendItem(system, 10, "Drawing on");

    // Marks are set through the top menu by id; the search reaches the Speed popup's item.
    MenuCheckItem(system, 44, true);
    MenuCheckItem(system, 10, true);
    EXPECT_TRUE(MenuItemChecked(system, 44));
    EXPECT_TRUE(MenuContents(speed)->items[1].checked);
    EXPECT_FALSE(MenuItemChecked(system, 40));
    EXPECT_TRUE(MenuItemChecked(speed, 44));
    MenuCheckItem(system, 44, false);
    EXPECT_FALSE(MenuItemChecked(system, 44));
    EXPECT_TRUE(MenuItemChecked(system, 10));

    MenuCheckItem(system, 99, true);  // unknown: nothing
    EXPECT_FALSE(MenuItemChecked(system, 99));
    EXPECT_FALSE(MenuItemChecked(0, 10));
}

TEST_F(Menu, MenusAndItemsAreBounded)
{
    int made = 0;
    // Creation stops returning handles at MenuMaxMenus; the cap of 100 only ends the loop if it
    // never does.
    while (MenuCreatePopup() != 0 && made < 100)
        made++;
    EXPECT_EQ(made, MenuMaxMenus);

    ResetMenus();
    MenuHandle menu = MenuCreatePopup();
    for (int i = 0; i < MenuMaxItems + 5; i++)
        MenuAppendItem(menu, 100 + i, "x");
    // Appends past MenuMaxItems are dropped.
    EXPECT_EQ(MenuContents(menu)->itemCount, MenuMaxItems);

    char longText[200];
    memset(longText, 'a', sizeof longText - 1);
    longText[sizeof longText - 1] = 0;
    MenuHandle other = MenuCreatePopup();
    MenuAppendItem(other, 1, longText);
    // Text is cut to fit MenuTextSize with its closing zero.
    EXPECT_EQ(strlen(MenuContents(other)->items[0].text), (size_t)MenuTextSize - 1);
    MenuAppendItem(77, 1, "nowhere");  // unknown handle: ignored
}

TEST_F(Menu, APopupInsideItselfDoesNotLoopTheSearch)
{
    MenuHandle menu = MenuCreatePopup();
    MenuAppendPopup(menu, menu, "Again");
    MenuCheckItem(menu, 5, true);
    // The self-nested popup ends the search without finding id 5, so no mark is set.
    EXPECT_FALSE(MenuItemChecked(menu, 5));
}

// Stands in for the application's system-command handler: it passes the
// commands it does not know on, as the program's does.
uint32_t Commands[8];
int CommandCount;
// Records up to eight command ids, then passes each on to the default handling, which is what
// opens the popup for SC_KEYMENU and SC_MOUSEMENU.
int32_t RecordSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    if (CommandCount < 8)
        Commands[CommandCount++] = wParam;
    return DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(Menu, TheChoiceArrivesAsASystemCommandAfterThePopupClosed)
{
    CommandCount = 0;
    RegisterMessageHandler(WM_SYSCOMMAND, RecordSysCommand);
    Headless.popupChoice = 44;
    PostWindowMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    PumpEvents();
    EXPECT_EQ(Headless.popupCount, 1);
    // The menu key arrives first; the choice 44 comes back through the same handler once the popup
    // has closed.
    ASSERT_EQ(CommandCount, 2);
    EXPECT_EQ(Commands[0], (uint32_t)SC_KEYMENU);
    EXPECT_EQ(Commands[1], 44u);

    Headless.popupChoice = 0;  // dismissed
    PostWindowMessage(WM_SYSCOMMAND, SC_MOUSEMENU, 0);
    PumpEvents();
    EXPECT_EQ(Headless.popupCount, 2);
    // A dismissed popup sends no command after SC_MOUSEMENU.
    EXPECT_EQ(CommandCount, 3);
}

}  // namespace
