// What the title tells the player: how to play on a first start,
// a save asked for, and why a dropped file was not loaded.
#include "app_fixture.h"
#include "app/commands/play_commands.h"
#include "app/input/scene_commands.h"
#include "app/scenes/scene_select.h"
#include "display/title_note.h"
#include "display/drop.h"
#include "app/commands/menu_ids.h"
#include <cstring>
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

TEST_F(TitleNotesTest, SaveNowSaysSaved)
{
    BuildNewScene();
    mkdir("scenes", 0755);
    SetSceneFileName("scenes/my.vorl");
    ASSERT_TRUE(RunPlayCommand(CmdSaveNow));
    EXPECT_EQ(Title(), "Vorl - saved my.vorl");
    ClockAt(1000 + NoteMsFor("saved my.vorl"));
    EXPECT_EQ(Title(), "Vorl");
}

// Every note stays long enough to read: 2.5 s, 50 ms more a character,
// never over 8 s; the first start's how-to keeps its own longer time.
TEST_F(TitleNotesTest, ANoteStaysLongerTheLongerItsText)
{
    // The title holds a note of 120 bytes whole.
    const std::string longest(120, 'x');
    const struct {
        std::string text;
        uint32_t ms;
    } cases[] = {
        {"", 2500}, {"replay stopped", 3200}, {"loaded bowls", 3100},
        {std::string(110, 'x'), 8000}, {std::string(109, 'x'), 7950}, {longest, 8000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NoteMsFor(c.text.c_str()), c.ms);
        if (c.text.empty())
            continue;
        ResetTitleNote();
        ClockAt(1000);
        ShowTitleNote(c.text.c_str());
        ClockAt(1000 + c.ms - 1);
        EXPECT_EQ(Title(), "Vorl - " + c.text);
        ClockAt(1000 + c.ms);
        EXPECT_EQ(Title(), "Vorl");
    }
    ResetTitleNote();
    ClockAt(1000);
    ShowTitleNoteFor(FirstStartNote, FirstStartNoteMs);
    ClockAt(1000 + FirstStartNoteMs - 1);
    EXPECT_EQ(Title(), std::string("Vorl - ") + FirstStartNote);
}

// Work done after a note went up (a scene loaded, a replay's scene saved)
// does not eat its time: it counts from the first present that shows it.
// A newer note replaces it at once, with a time of its own.
TEST_F(TitleNotesTest, ANotesTimeCountsFromItsFirstPresentAndANewerOneReplacesIt)
{
    SysShowWindow();
    ASSERT_GT(WindowState.clientWidth, 0) << "a window that presents";
    ShowTitleNote("replay stopped");
    uint32_t ms = NoteMsFor("replay stopped");
    Headless.ticks = 1000 + 1500;  // the work after it
    PresentSurface();
    ClockAt(1000 + ms);
    EXPECT_EQ(Title(), "Vorl - replay stopped");
    ClockAt(2500 + ms - 1);
    EXPECT_EQ(Title(), "Vorl - replay stopped");
    PresentSurface();  // a later present does not start it again
    ClockAt(2500 + ms);
    EXPECT_EQ(Title(), "Vorl");

    ClockAt(20000);
    ShowTitleNote("saved a.vorl");
    PresentSurface();
    ClockAt(21000);
    ShowTitleNote("loaded b.vorl");
    EXPECT_EQ(Title(), "Vorl - loaded b.vorl");
    PresentSurface();
    ClockAt(21000 + NoteMsFor("loaded b.vorl") - 1);
    EXPECT_EQ(Title(), "Vorl - loaded b.vorl");
    ClockAt(21000 + NoteMsFor("loaded b.vorl"));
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
        uint32_t ms = NoteMsFor(Title().c_str() + strlen("Vorl - "));
        ClockAt(1000 + ms - 1);
        EXPECT_NE(Title(), "Vorl");
        ClockAt(1000 + ms);
        EXPECT_EQ(Title(), "Vorl");
        ClockAt(1000);
    }
}

}  // namespace
