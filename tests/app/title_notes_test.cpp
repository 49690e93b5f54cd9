// What the title tells the player: how to play on a first start,
// a save asked for, and why a dropped file was not loaded.
#include "app_fixture.h"
#include "app/commands/play_commands.h"
#include "app/input/scene_commands.h"
#include "app/scenes/scene_select.h"
#include "display/title_note.h"
#include "display/drop.h"
#include "app/commands/menu_ids.h"
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class TitleNotesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetTitleNote();
        ResetColors();
        UseColorSet();
        ChooseSceneFile(1, nullptr);
        ClockAt(1000);
    }
    void TearDown() override
    {
        ResetTitleNote();
        AppTest::TearDown();
    }

    static void ClockAt(uint32_t ms)
    {
        Headless.ticks = ms;
        PumpEvents();
        ExpireTitleNote();
    }
    static std::string Title() { return Headless.title; }
};

TEST_F(TitleNotesTest, AFirstStartTellsHowToPlayForTenSeconds)
{
    LoadStartScene();
    const std::string note = std::string("Vorl - ") + FirstStartNote;
    EXPECT_EQ(Title(), note);
    EXPECT_NE(note.find("Drag to draw walls"), std::string::npos);
    ClockAt(1000 + FirstStartNoteMs - 1);
    EXPECT_EQ(Title(), note);
    ClockAt(1000 + FirstStartNoteMs);
    EXPECT_EQ(Title(), "Vorl");
}

TEST_F(TitleNotesTest, AStartWithASceneFileSaysNothing)
{
    BuildNewScene();
    ASSERT_EQ(SaveScene(), 1);
    Headless.title[0] = 0;
    LoadStartScene();
    EXPECT_EQ(Title(), "");
}

TEST_F(TitleNotesTest, SaveNowSaysSavedForTwoSeconds)
{
    BuildNewScene();
    mkdir("scenes", 0755);
    SetSceneFileName("scenes/my.vorl");
    ASSERT_TRUE(RunPlayCommand(CmdSaveNow));
    EXPECT_EQ(Title(), "Vorl - saved my.vorl");
    ClockAt(3000);
    EXPECT_EQ(Title(), "Vorl");
}

TEST_F(TitleNotesTest, ARefusedDropSaysWhichFileAndWhy)
{
    BuildNewScene();
    ASSERT_EQ(SaveScene(), 1);
    std::ofstream("notes.txt") << "just text\n";
    std::ofstream("short.vorl") << "VORL3";
    mkdir("folder.vorl", 0755);
    const struct {
        const char *dropped;
        const char *title;  // what the title starts with
    } cases[] = {
        {"notes.txt", "Vorl - notes.txt not loaded: not a scene file"},
        {"folder.vorl", "Vorl - folder.vorl not loaded: is a folder"},
        {"/dev/zero", "Vorl - zero not loaded: is a device"},
        {"short.vorl", "Vorl - short.vorl not loaded: file ends inside its header"},
        {"missing.vorl", "Vorl - missing.vorl not loaded: cannot be opened"},
        {nullptr, "Vorl - the drop not loaded: it names no file here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dropped ? c.dropped : "no file");
        ResetTitleNote();
        uint32_t drop = c.dropped ? DropStoreFiles(c.dropped) : 0;
        OnDropFiles(MainWindow, WM_DROPFILES, drop, 0);
        EXPECT_EQ(Title().rfind(c.title, 0), 0u) << Title();
        EXPECT_STREQ(SceneFileName, "Default.vorl");
        ClockAt(1000 + DropNoteMs - 1);
        EXPECT_NE(Title(), "Vorl");
        ClockAt(1000 + DropNoteMs);
        EXPECT_EQ(Title(), "Vorl");
        ClockAt(1000);
    }
}

}  // namespace
