// Start-up on the headless platform: what StartUp leaves behind, where the
// order of its steps can be seen, and a whole run ended by the close box.
#include "app/start/win_main.h"
#include "app_fixture.h"
#include "app/start/app_main.h"
#include "app/commands/button_face.h"
#include "app/start/data_folder.h"
#include "paint/draw.h"
#include "display/drop.h"
#include "paint/palette.h"
#include "display/window.h"
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

// Each test starts StartUp on the headless platform with settings, menus and window state reset,
// so anything checked afterwards comes from StartUp or from files it read.
class StartUpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetColors();
        // With no arguments the command line is just the program's name, so each test starts with
        // the default scene file unless it says otherwise.
        SetArguments({});
    }

    // Builds an argv as a C program gets it: "vorl" first, then the arguments, then a null pointer
    // that is not counted. For {"mine.vorl"} that is {"vorl", "mine.vorl", nullptr} with
    // ProgramArgCount 2.
    void SetArguments(std::vector<std::string> arguments)
    {
        strings = {"vorl"};
        strings.insert(strings.end(), arguments.begin(), arguments.end());
        // Pointers left from an earlier call would point into strings that were just replaced.
        argv.clear();
        for (std::string &s : strings)
            argv.push_back(&s[0]);
        argv.push_back(nullptr);
        ProgramArgCount = (int)strings.size();
        ProgramArgs = argv.data();
    }

    static bool Checked(int id) { return MenuItemChecked(SystemMenu(), id); }

    // Owns the text that argv and ProgramArgs point into, so both stay valid for the whole test.
    std::vector<std::string> strings;
    std::vector<char *> argv;
};

TEST_F(StartUpTest, FirstStartShowsANewSceneWithTheStartSettings)
{
    // All-zero settings are set before the start, so the values checked afterwards must have been
    // set by StartUp.
    Settings = SettingsRecord{0, 0, 0, 0, 0, 0};
    SetDrawOnWindow(1);
    StartUp();
    EXPECT_EQ(Headless.windowShown, 1);
    EXPECT_EQ(Headless.acceptDrops, 1);
    EXPECT_NE(ButtonFaceBrush.handle, 0);
    ExpectSettings(1, 1, 2, 4, 3, 0);
    for (int id : {10, 21, 32, 44, 53, 60})
        EXPECT_TRUE(Checked(id)) << id;
    // Drawing on the window was turned on before StartUp and is off afterwards.
    EXPECT_EQ(DrawState.drawOnWindow, 0);
    EXPECT_EQ(Palette.entryCount, 6);
    // The new scene: the reservoir floor is wall, and it was shown.
    EXPECT_EQ(Field[CellOffset(100, ReservoirFloorRow)], KindWall);
    EXPECT_GT(Headless.blitCount, 0);
    EXPECT_STREQ(SceneFileName, "Default.vorl");
}

TEST_F(StartUpTest, TheBasePaletteComesBeforeTheNewScenesPicture)
{
    // The new scene's background picture installs 256 composed colours;
    // the six base colours must not replace them afterwards.
    std::ofstream("bg.raw", std::ios::binary) << std::string(FieldCells, '\x05');
    std::ofstream pal("bg.pal");
    pal << "picture colours\n\n\n";
    for (int shade = 0; shade < 32; shade++)
        pal << shade * 8 << " " << shade * 4 << " " << 255 - shade * 8 << "\n";
    pal.close();
    StartUp();
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(Palette.entryCount, PaletteSize);
}

TEST_F(StartUpTest, EveryHandlerIsRegistered)
{
    // Each message goes through WndProc, and its handler's effect is checked, so a handler that
    // was never registered leaves the state unchanged.
    StartUp();
    Settings.penSize = 0;
    EXPECT_EQ(WndProc(MainWindow, WM_LBUTTONDOWN, 0, MakePointParam(100, 300)), 0);
    EXPECT_EQ(Drag.state, DragPen);
    WndProc(MainWindow, WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(100, 300));
    EXPECT_EQ(Field[CellOffset(99, 299)] & CellKindMask, KindWall);
    WndProc(MainWindow, WM_LBUTTONUP, 0, MakePointParam(100, 300));
    EXPECT_EQ(Drag.state, DragNone);
    WndProc(MainWindow, WM_RBUTTONDOWN, 0, MakePointParam(100, 300));
    EXPECT_EQ(Drag.state, DragEraser);
    WndProc(MainWindow, WM_RBUTTONUP, 0, MakePointParam(100, 300));
    EXPECT_EQ(Drag.state, DragNone);
    // One wheel step of WheelDelta raises the pen size from 0 to 1.
    EXPECT_EQ(WndProc(MainWindow, WM_MOUSEWHEEL, MakeWheelParam(WheelDelta, 0), MakePointParam(100, 300)), 0);
    EXPECT_EQ(Settings.penSize, 1);
    EXPECT_EQ(WndProc(MainWindow, WM_SYSCOMMAND, 40, 0), 0);
    EXPECT_EQ(Settings.speed, 0);
    EXPECT_EQ(WndProc(MainWindow, WM_KEYDOWN, MakeKeyParam(VK_SPACE, 0), 1), 0);
    EXPECT_EQ(Settings.speed, 4) << "Space resumes";

    // Dropping a file that does not exist still saves the current scene first. Removing that save
    // afterwards lets the close's own save be seen.
    uint32_t drop = DropStoreFiles("missing.vorl");
    EXPECT_EQ(WndProc(MainWindow, WM_DROPFILES, drop, 0), 0);
    struct stat info;
    EXPECT_EQ(stat("Default.vorl", &info), 0) << "the drop saved first";
    remove("Default.vorl");
    EXPECT_EQ(WndProc(MainWindow, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(stat("Default.vorl", &info), 0) << "the close saved";
    EXPECT_EQ(Headless.windowDestroyed, 1);
}

TEST_F(StartUpTest, ASavedSceneComesBackWithItsSettingsAndMarks)
{
    StartUp();
    Field[CellOffset(100, 300)] = KindWall;
    for (int id : {20, 30, 40, 54, 62, 10})
        WndProc(MainWindow, WM_SYSCOMMAND, id, 0);
    WndProc(MainWindow, WM_CLOSE, 0, 0);

    // Window, message and menu state and the field are cleared, so only the saved file can bring
    // back the mark and the checked items.
    HeadlessReset();
    ResetMessages();
    ResetMenus();
    memset(Field, 0, sizeof Field);
    StartUp();
    EXPECT_EQ(Field[CellOffset(100, 300)], KindWall);
    // "Drawing on" is not stored in the scene: still on.
    ExpectSettings(1, 0, 0, 0, 4, 2);
    for (int id : {10, 20, 30, 40, 54, 62})
        EXPECT_TRUE(Checked(id)) << id;
    for (int id : {21, 32, 44, 53, 60})
        EXPECT_FALSE(Checked(id)) << id;
}

TEST_F(StartUpTest, TheArgumentNamesTheSceneFile)
{
    SetArguments({"mine.vorl"});
    StartUp();
    EXPECT_STREQ(SceneFileName, "mine.vorl");
    WndProc(MainWindow, WM_CLOSE, 0, 0);
    struct stat info;
    EXPECT_EQ(stat("mine.vorl", &info), 0);
    EXPECT_NE(stat("Default.vorl", &info), 0);
}

// A mistyped replay's name: the scene goes on in "Default.vorl", the
// title and standard error say why, and no file takes the replay's name.
TEST_F(StartUpTest, AMissingReplayIsNoSceneFile)
{
    SetArguments({"gone.vorlreplay"});
    testing::internal::CaptureStderr();
    StartUp();
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("gone.vorlreplay: no such replay"), std::string::npos) << error;
    EXPECT_STREQ(SceneFileName, "Default.vorl");
    EXPECT_STREQ(Headless.title, "Vorl - no replay gone.vorlreplay; opened Default.vorl");
    EXPECT_EQ(Headless.messageBoxCount, 0);
    WndProc(MainWindow, WM_CLOSE, 0, 0);
    struct stat info;
    EXPECT_EQ(stat("Default.vorl", &info), 0);
    EXPECT_NE(stat("gone.vorlreplay", &info), 0);
}

// A desktop start without a usable data folder has no place for
// "Default.vorl": the current folder is not taken for it, and the player
// is told.
TEST_F(StartUpTest, WithoutADataFolderTheSceneHasNoFile)
{
    // The start problem is set before StartUp and reset right after, so later tests get a default
    // DesktopStart.
    snprintf(DesktopStart.problem, sizeof DesktopStart.problem, "the data folder /x cannot be used");
    testing::internal::CaptureStderr();
    StartUp();
    testing::internal::GetCapturedStderr();
    DesktopStart = DesktopStartRecord();
    EXPECT_STREQ(SceneFileName, "");
    EXPECT_EQ(Headless.messageBoxCount, 1);
    EXPECT_NE(std::string(Headless.messageBoxText).find("the data folder /x cannot be used"), std::string::npos)
        << Headless.messageBoxText;
    // Answers yes to the close's question, so the window closes and still no file is written.
    Headless.askAnswer = 1;
    WndProc(MainWindow, WM_CLOSE, 0, 0);
    struct stat info;
    EXPECT_NE(stat("Default.vorl", &info), 0);
}

TEST_F(StartUpTest, TheCloseBoxEndsTheRunWithZeroAfterSaving)
{
    // The close is queued before AppMain runs its loop. EXPECT_EXIT runs the run in a child
    // process, and the saved file it leaves is checked from the test, where 200588 bytes is the
    // size of a full saved scene.
    PostWindowMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EXIT(AppMain(), testing::ExitedWithCode(0), "");
    std::ifstream saved("Default.vorl", std::ios::binary | std::ios::ate);
    EXPECT_EQ((long)saved.tellg(), 200588L);
}

}  // namespace
