// The current scene file: chosen from the command line, replaced by a
// dropped scene file, saved on close, and never a file the user did not
// mean to be written.
#include "app_fixture.h"
#include "tests/app/arguments_fixture.h"
#include "app/commands/button_face.h"
#include "app/scenes/scene_save.h"
#include "app/input/scene_commands.h"
#include "app/scenes/scene_select.h"
#include "display/drop.h"
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

bool FileExists(const char *name)
{
    struct stat info;
    return stat(name, &info) == 0;
}

bool Contains(const char *text, const std::string &part)
{
    return std::string(text).find(part) != std::string::npos;
}

void WriteText(const char *name, const char *text)
{
    std::ofstream(name, std::ios::binary) << text;
}

class SceneSelectTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetColors();
        UseColorSet();
        BuildNewScene();
        ChooseSceneFile(1, nullptr);
    }

    // Chooses the file as the command line would, with the arguments after
    // the program's name.
    static void Choose(std::vector<std::string> arguments)
    {
        std::vector<char *> argv = ProgramArguments(arguments);
        ChooseSceneFile((int)argv.size() - 1, argv.data());
    }

    static void Drop(const char *paths)
    {
        uint32_t drop = DropStoreFiles(paths);
        ASSERT_NE(drop, 0u);
        EXPECT_EQ(OnDropFiles(MainWindow, WM_DROPFILES, drop, 0), 0);
        EXPECT_EQ(DropFileCount(drop), 0) << "the drop was not finished";
    }

    // Marks the field so that a saved or loaded scene can be told apart.
    static void Mark(int x, Cell kind) { Field[CellOffset(x, 200)] = kind; }
    static Cell MarkAt(int x) { return Field[CellOffset(x, 200)]; }
};

TEST_F(SceneSelectTest, CommandLineChoosesTheSceneFile)
{
    const std::string longest(SceneNameSize - 1, 'n');
    struct Case {
        std::vector<std::string> arguments;
        std::string name;
        bool complains;
    };
    const Case cases[] = {
        {{}, "Default.vorl", false},
        {{"my scene.vorl"}, "my scene.vorl", false},
        {{"a.vorl", "b.vorl"}, "Default.vorl", false},
        {{"a.vorl", "b.vorl", "c.vorl"}, "Default.vorl", false},
        {{longest}, longest, false},
        // A name that cannot be used leaves the scene without a file.
        {{longest + "x"}, "", true},
        {{std::string(50000, 'y')}, "", true},
        {{""}, "", true},
        // A replay that is not there is no scene file to make.
        {{"gone.vorlreplay"}, "Default.vorl", true},
        {{"folder/gone.vorlreplay"}, "Default.vorl", true},
        {{"here.vorlreplay"}, "here.vorlreplay", false},
        {{".vorlreplay"}, ".vorlreplay", false},
        {{"gone.vorlreplay.vorl"}, "gone.vorlreplay.vorl", false},
    };
    WriteText("here.vorlreplay", "VORLREPLAY");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments");
        snprintf(SceneFileName, sizeof SceneFileName, "previous");
        testing::internal::CaptureStderr();
        Choose(c.arguments);
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(SceneFileName), c.name);
        EXPECT_EQ(!error.empty(), c.complains) << error;
    }
}

TEST_F(SceneSelectTest, AMissingNamedFileIsCreatedOnClose)
{
    Choose({"new.vorl"});
    LoadStartScene();
    EXPECT_STREQ(SceneFileName, "new.vorl");
    OnClose(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(FileText("new.vorl").size(), 200588u);
    EXPECT_FALSE(FileExists("Default.vorl"));
}

TEST_F(SceneSelectTest, AnExistingNonSceneFileIsNeverSavedOver)
{
    WriteText("notes.txt", "shopping list\n");
    Choose({"notes.txt"});
    memset(Field, 0, sizeof Field);
    testing::internal::CaptureStderr();
    LoadStartScene();
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("notes.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("not a scene file"), std::string::npos) << error;
    EXPECT_STREQ(SceneFileName, "");
    EXPECT_EQ(Field[CellOffset(100, ReservoirFloorRow)], KindWall) << "no new scene was built";
    EXPECT_EQ(Headless.messageBoxCount, 1);
    EXPECT_TRUE(Contains(Headless.messageBoxText, "\"notes.txt\" could not be loaded")) << Headless.messageBoxText;
    EXPECT_TRUE(Contains(Headless.messageBoxText, "will not be saved")) << Headless.messageBoxText;

    // A drop that does not load keeps it so; closing saves nowhere.
    WriteText("other.txt", "more text\n");
    Drop("other.txt");
    EXPECT_STREQ(SceneFileName, "");
    OnClose(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(FileText("notes.txt"), "shopping list\n");
    EXPECT_EQ(FileText("other.txt"), "more text\n");
    EXPECT_FALSE(FileExists("Default.vorl"));
}

TEST_F(SceneSelectTest, AfterANonSceneFileADroppedSceneBecomesCurrent)
{
    WriteSceneFile("kept.vorl");
    WriteText("notes.txt", "shopping list\n");
    Choose({"notes.txt"});
    testing::internal::CaptureStderr();
    LoadStartScene();
    testing::internal::GetCapturedStderr();
    // The scene without a file is lost by the drop: the player is asked.
    Headless.askAnswer = 1;
    Drop("kept.vorl");
    EXPECT_EQ(Headless.askCount, 1);
    EXPECT_STREQ(SceneFileName, "kept.vorl");
    Mark(100, KindWall);
    OnClose(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(FileText("notes.txt"), "shopping list\n");
    snprintf(SceneFileName, sizeof SceneFileName, "kept.vorl");
    Mark(100, KindEmpty);
    ASSERT_EQ(LoadScene(), 1);
    EXPECT_EQ(MarkAt(100), KindWall);
}

// The program's own file that does not load is kept under a name that
// says so, never overwritten, and the player is told; the new scene is
// saved as usual.
TEST_F(SceneSelectTest, ABrokenDefaultFileIsKeptAsideAndThePlayerIsTold)
{
    const struct {
        const char *contents;
        const char *keptAs;
        const char *reason;
    } starts[] = {
        {"VORL3 but cut short", "Default.vorl.damaged", "file ends"},
        {"", "Default.vorl.damaged-2", "not a scene file"},
        {"not a scene", "Default.vorl.damaged-3", "not a scene file"},
    };
    for (const auto &start : starts) {
        SCOPED_TRACE(start.keptAs);
        WriteText("Default.vorl", start.contents);
        Choose({});
        int boxes = Headless.messageBoxCount;
        testing::internal::CaptureStderr();
        LoadStartScene();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Headless.messageBoxCount, boxes + 1);
        const char *text = Headless.messageBoxText;
        EXPECT_TRUE(Contains(text, "\"Default.vorl\" could not be loaded")) << text;
        EXPECT_TRUE(Contains(text, start.reason)) << text;
        EXPECT_STREQ(Headless.messageBoxCaption, "Vorl");
        EXPECT_TRUE(Contains(text, std::string("kept as \"") + start.keptAs + "\"")) << text;
        EXPECT_EQ(FileText(start.keptAs), start.contents);
        EXPECT_FALSE(FileExists("Default.vorl"));
        EXPECT_STREQ(SceneFileName, "Default.vorl");
        OnClose(MainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(FileText("Default.vorl").size(), 200588u);
        EXPECT_EQ(FileText("Default.vorl.damaged"), starts[0].contents) << "an earlier kept file changed";
        ASSERT_EQ(remove("Default.vorl"), 0);
    }
    // A missing file is a first start: nothing to tell.
    int boxes = Headless.messageBoxCount;
    LoadStartScene();
    EXPECT_EQ(Headless.messageBoxCount, boxes);
}

// A start that leaves the scene without a file (an empty name, a named
// file that is no scene, a folder or a FIFO where the scene would be kept,
// which stay where they are) asks on close before the scene is lost, as a
// failed save does: "No" keeps the program running.
TEST_F(SceneSelectTest, WithoutAFileCloseAsksBeforeTheSceneIsLost)
{
    const struct {
        std::vector<std::string> arguments;
        const char *make;  // "text", "folder" or "fifo" named Default.vorl, or nothing
        const char *told;  // in the start's box; nullptr: no box
    } cases[] = {
        {{""}, nullptr, "the name given is empty"},
        {{"Default.vorl"}, "text", "will not be saved"},
        {{}, "folder", "cannot be kept there"},
        {{}, "fifo", "cannot be kept there"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.make ? c.make : "empty name");
        std::string make = c.make ? c.make : "";
        if (make == "text")
            WriteText("Default.vorl", "shopping list\n");
        if (make == "folder") {
            ASSERT_EQ(mkdir("Default.vorl", 0700), 0);
        }
        if (make == "fifo") {
            ASSERT_EQ(mkfifo("Default.vorl", 0600), 0);
        }
        Choose(c.arguments);
        int boxes = Headless.messageBoxCount;
        testing::internal::CaptureStderr();
        LoadStartScene();
        testing::internal::GetCapturedStderr();
        EXPECT_STREQ(SceneFileName, "");
        EXPECT_EQ(Headless.messageBoxCount, boxes + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_TRUE(Contains(Headless.messageBoxText, c.told)) << Headless.messageBoxText;
        }
        EXPECT_FALSE(FileExists("Default.vorl.damaged"));
        for (int yes : {0, 1}) {
            Headless.askAnswer = yes;
            int asked = Headless.askCount;
            OnClose(MainWindow, WM_CLOSE, 0, 0);
            EXPECT_EQ(Headless.askCount, asked + 1);
            EXPECT_TRUE(Contains(Headless.askText, "no scene file")) << Headless.askText;
            EXPECT_TRUE(Contains(Headless.askText, "Close anyway?")) << Headless.askText;
            EXPECT_EQ(Headless.windowDestroyed, yes);
        }
        struct stat entry;
        if (c.make) {
            ASSERT_EQ(lstat("Default.vorl", &entry), 0);
            EXPECT_EQ(S_ISDIR(entry.st_mode), make == "folder");
            EXPECT_EQ(S_ISFIFO(entry.st_mode), make == "fifo");
            ASSERT_EQ(remove("Default.vorl"), 0);
        }
        Headless.windowDestroyed = 0;
        ResetWindowState();
    }
}

TEST_F(SceneSelectTest, ADroppedTextFileIsNeitherLoadedNorChanged)
{
    WriteText("readme.txt", "just text\n");
    Mark(100, KindWall);
    Drop("readme.txt");
    EXPECT_STREQ(SceneFileName, "Default.vorl");
    EXPECT_EQ(FileText("readme.txt"), "just text\n");
    EXPECT_EQ(MarkAt(100), KindWall);
    // Saved at the drop, and the close saves to the same file.
    ASSERT_EQ(FileText("Default.vorl").size(), 200588u);
    Mark(101, KindWall);
    OnClose(MainWindow, WM_CLOSE, 0, 0);
    Mark(100, KindEmpty);
    Mark(101, KindEmpty);
    ASSERT_EQ(LoadScene(), 1);
    EXPECT_EQ(MarkAt(101), KindWall);
}

TEST_F(SceneSelectTest, OnlyTheFirstDroppedFileCounts)
{
    Mark(100, KindWall);
    WriteSceneFile("first.vorl");
    Mark(100, KindEmpty);
    Mark(101, KindWall);
    WriteSceneFile("second.vorl");
    Drop("first.vorl\nsecond.vorl\n");
    EXPECT_STREQ(SceneFileName, "first.vorl");
    EXPECT_EQ(MarkAt(100), KindWall);
    EXPECT_EQ(MarkAt(101), KindEmpty);
}

TEST_F(SceneSelectTest, DroppingTheCurrentFileSavesAndLoadsItBack)
{
    WriteSceneFile("Default.vorl");
    Mark(100, KindWall);
    std::vector<Cell> before(Field, Field + FieldCells);
    Drop("Default.vorl");
    EXPECT_STREQ(SceneFileName, "Default.vorl");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Field));
}

TEST_F(SceneSelectTest, ADroppedSceneTakesOverAndThePreviousFileKeepsTheDropState)
{
    Mark(100, KindWall);
    WriteSceneFile("other.vorl");
    Mark(100, KindEmpty);
    Mark(102, KindWall);
    Drop("other.vorl");
    EXPECT_STREQ(SceneFileName, "other.vorl");
    EXPECT_EQ(MarkAt(100), KindWall);
    Mark(103, KindWall);
    OnClose(MainWindow, WM_CLOSE, 0, 0);

    snprintf(SceneFileName, sizeof SceneFileName, "Default.vorl");
    ASSERT_EQ(LoadScene(), 1);
    EXPECT_EQ(MarkAt(102), KindWall);
    EXPECT_EQ(MarkAt(103), KindEmpty);
    snprintf(SceneFileName, sizeof SceneFileName, "other.vorl");
    ASSERT_EQ(LoadScene(), 1);
    EXPECT_EQ(MarkAt(103), KindWall);
}

// Makes the folders of a relative path of exactly length characters that
// ends in name, each folder name 200 characters long; returns the path.
std::string MakeLongPath(size_t length, const std::string &name)
{
    std::string path;
    while (path.size() + 201 + name.size() <= length) {
        path += std::string(200, 'f') + "/";
        if (mkdir(path.c_str(), 0700) != 0)
            ADD_FAILURE() << "cannot make a folder " << path.size() << " characters long";
    }
    path += std::string(length - path.size() - name.size(), 'g') + name;
    return path;
}

// Names as long as the system's paths work, from the command line and
// dropped; one character more is refused whole: cut, the name would load
// (and later overwrite) another file. Refused at start, it leaves the scene
// without a file and the player is told.
TEST_F(SceneSelectTest, NamesUpToTheSystemsLimitWorkAndLongerOnesAreRefusedWhole)
{
    std::string longest = MakeLongPath(SceneNameSize - 1, ".vorl");
    ASSERT_EQ(longest.size(), (size_t)SceneNameSize - 1);
    Choose({longest});
    LoadStartScene();
    Mark(100, KindWall);
    OnClose(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(FileText(longest.c_str()).size(), 200588u);
    ResetWindowState();

    snprintf(SceneFileName, sizeof SceneFileName, "other.vorl");
    Mark(100, KindEmpty);
    Drop(longest.c_str());
    EXPECT_STREQ(SceneFileName, longest.c_str());
    EXPECT_EQ(MarkAt(100), KindWall) << "the long name's scene was not loaded";

    // Cut, this name would be the one just saved.
    std::string tooLong = longest + "x";
    snprintf(SceneFileName, sizeof SceneFileName, "other.vorl");
    Mark(100, KindSand1A);
    int asked = Headless.askCount;
    Drop(tooLong.c_str());
    EXPECT_STREQ(SceneFileName, "other.vorl");
    EXPECT_EQ(MarkAt(100), KindSand1A);
    EXPECT_EQ(Headless.askCount, asked);

    testing::internal::CaptureStderr();
    Choose({tooLong});
    LoadStartScene();
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(SceneFileName, "");
    EXPECT_TRUE(Contains(Headless.messageBoxText, "longer than the system allows")) << Headless.messageBoxText;
    EXPECT_TRUE(Contains(Headless.messageBoxText, "will not be saved")) << Headless.messageBoxText;
    EXPECT_FALSE(FileExists("Default.vorl"));
}

TEST_F(SceneSelectTest, CloseSavesDestroysAndDeletesTheBrush)
{
    CreateButtonFaceBrush();
    EXPECT_EQ(OnClose(MainWindow, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(FileText("Default.vorl").size(), 200588u);
    EXPECT_EQ(Headless.windowDestroyed, 1);
    EXPECT_EQ(ButtonFaceBrush.handle, 0);
    EXPECT_EQ(Pump.quitPosted, 1);
    EXPECT_EQ(Pump.exitCode, 0);
}

// A save that fails on close asks the player, with the file and the
// reason: "No" keeps the program running, "Yes" closes without the save.
// A save that fails before a drop asks the same before anything else:
// "No" leaves scene and file as they were, "Yes" opens the dropped file.
TEST_F(SceneSelectTest, AFailedSaveAsksWhetherToCloseOrOpenAnyway)
{
    WriteSceneFile("other.vorl");
    for (int yes : {0, 1}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        WriteText("Default.vorl", "protected");
        ASSERT_EQ(chmod("Default.vorl", 0444), 0);
        Headless.askAnswer = yes;
        int asked = Headless.askCount;
        Mark(100, KindWall);
        Drop("other.vorl");
        EXPECT_EQ(Headless.askCount, asked + 1);
        EXPECT_TRUE(Contains(Headless.askText, "\"Default.vorl\"")) << Headless.askText;
        EXPECT_TRUE(Contains(Headless.askText, "write-protected")) << Headless.askText;
        EXPECT_TRUE(Contains(Headless.askText, "Open the dropped file anyway?")) << Headless.askText;
        EXPECT_STREQ(Headless.askCaption, "Vorl");
        EXPECT_STREQ(SceneFileName, yes ? "other.vorl" : "Default.vorl");
        EXPECT_EQ(MarkAt(100), yes ? KindEmpty : KindWall) << "the dropped scene";

        snprintf(SceneFileName, sizeof SceneFileName, "Default.vorl");
        OnClose(MainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(Headless.askCount, asked + 2);
        EXPECT_TRUE(Contains(Headless.askText, "write-protected")) << Headless.askText;
        EXPECT_TRUE(Contains(Headless.askText, "Close anyway?")) << Headless.askText;
        EXPECT_EQ(Headless.windowDestroyed, yes);
        EXPECT_EQ(Pump.quitPosted, yes);
        EXPECT_EQ(FileText("Default.vorl"), "protected");
        ASSERT_EQ(remove("Default.vorl"), 0);
    }
}

// A save the player asks for says why it failed in an OK box, and says
// nothing when it worked.
TEST_F(SceneSelectTest, ASaveThePlayerAsksForTellsWhyItFailed)
{
    const struct {
        const char *name;
        bool protect;
        bool saved;
        const char *told;
    } cases[] = {
        {"Default.vorl", false, true, nullptr},
        {"Default.vorl", true, false, "write-protected"},
        {"", false, false, "no scene file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told ? c.told : "saved");
        WriteText("Default.vorl", "old");
        ASSERT_EQ(chmod("Default.vorl", c.protect ? 0444 : 0644), 0);
        snprintf(SceneFileName, sizeof SceneFileName, "%s", c.name);
        int boxes = Headless.messageBoxCount;
        EXPECT_EQ(SaveSceneTellingPlayer(), c.saved);
        EXPECT_EQ(Headless.messageBoxCount, boxes + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_TRUE(Contains(Headless.messageBoxText, c.told)) << Headless.messageBoxText;
            EXPECT_STREQ(Headless.messageBoxCaption, "Vorl");
        }
        EXPECT_EQ(FileText("Default.vorl").size(), c.saved ? 200588u : 3u);
        EXPECT_EQ(Headless.askCount, 0);
    }
}

TEST_F(SceneSelectTest, CloseEndsTheProcessAtTheNextPump)
{
    EXPECT_EXIT(
        {
            OnClose(MainWindow, WM_CLOSE, 0, 0);
            PumpEvents();
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
