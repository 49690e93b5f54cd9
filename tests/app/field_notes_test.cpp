// What the window tells the player where the player looks: the notes drawn
// on the shown field, Help, and the notes of keys pressed once too often.
#include "capture_fixture.h"
#include <string>
#include "app/commands/edit_commands.h"
#include "app/commands/help_box.h"
#include "app/commands/setting_commands.h"
#include "app/input/shortcuts.h"

namespace {

class FieldNotesTest : public CaptureTest {
protected:
    static void ClockAt(uint32_t ms)
    {
        Headless.ticks = ms;
        PumpEvents();
        ExpireTitleNote();
    }
    static void Key(uint32_t virtualKey, uint32_t modifiers)
    {
        SendWindowMessage(WM_KEYDOWN, MakeKeyParam(virtualKey, modifiers), 0);
    }
    // Cells of the last present whose colour is not their byte's: the note.
    static int CellsCoveredByTheNote()
    {
        int covered = 0;
        for (int y = 0; y < ClientHeight; y++)
            for (int x = 0; x < ClientWidth; x++)
                if ((Headless.screen[y][x] & ColorRgbBits) !=
                    (Palette.backBufferColors[Field[CellOffset(x, y)]] & ColorRgbBits))
                    covered++;
        return covered;
    }
    static std::string FieldNote()
    {
        PresentSurface();
        return Headless.fieldNote;
    }
};

TEST_F(FieldNotesTest, F1AndTheHelpItemOpenTheHelpBox)
{
    Key(VK_F1, 0);
    EXPECT_EQ(Headless.textBoxCount, 1);
    EXPECT_STREQ(Headless.textBoxCaption, "Vorl Help");
    // The mouse, the keys and the files a player meets.
    for (const char *told : {"Left drag", "Right drag", "Middle button", "Ctrl+Z", "Ctrl+O", "Ctrl+Shift+S",
                             "F12", "Shift+F12", "F9", "scene file", "replay", "init.txt"})
        EXPECT_NE(strstr(Headless.textBoxText, told), nullptr) << told;
    Command(CmdHelp);
    EXPECT_EQ(Headless.textBoxCount, 2);
}

TEST_F(FieldNotesTest, EveryKeyOfTheShortcutTableIsInTheHelp)
{
    // Help lists the keys by hand: a key added to the table must be added
    // there too. F-keys and letters are enough to tell them apart.
    for (int i = 0; i < ShortcutCount; i++) {
        uint32_t key = Shortcuts[i].virtualKey;
        char name[8] = "";
        if (key >= VK_F1 && key <= VK_F12)
            snprintf(name, sizeof name, "F%u", key - VK_F1 + 1);
        else if (key >= 'A' && key <= 'Z')
            snprintf(name, sizeof name, "+%c", (char)key);
        else
            continue;
        EXPECT_NE(strstr(HelpText, name), nullptr) << name;
    }
}

TEST_F(FieldNotesTest, TheFirstStartsNoteGoesAtTheFirstStrokeOrAfterTenSeconds)
{
    remove(DEFAULT_SCENE_FILE_NAME);
    ClockAt(1000);
    LoadStartScene();
    EXPECT_EQ(FieldNote(), FirstStartNote);
    ClockAt(1000 + FirstStartNoteMs - 1);
    EXPECT_EQ(FieldNote(), FirstStartNote);
    ClockAt(1000 + FirstStartNoteMs);
    EXPECT_EQ(FieldNote(), "");

    LoadStartScene();
    EXPECT_EQ(FieldNote(), FirstStartNote);
    Stroke(WM_LBUTTONDOWN, 100, 120, 200);
    EXPECT_EQ(FieldNote(), "");
}

TEST_F(FieldNotesTest, TheNoteIsDrawnOverTheShownFieldAndItsFirstLetterIsACapital)
{
    ClockAt(1000);
    PresentSurface();
    EXPECT_EQ(CellsCoveredByTheNote(), 0);
    ShowTitleNote("saved my.vorl");
    EXPECT_EQ(FieldNote(), "Saved my.vorl");
    EXPECT_GT(CellsCoveredByTheNote(), 0);
    ClockAt(1000 + TitleNoteMs);
    EXPECT_EQ(FieldNote(), "");
    EXPECT_EQ(CellsCoveredByTheNote(), 0);
}

TEST_F(FieldNotesTest, PausedShowsWhileStoppedBeneathAnyNote)
{
    ChooseSpeed(0);
    PresentFrame();
    EXPECT_EQ(FieldNote(), "Paused");
    ShowTitleNote("saved my.vorl");
    EXPECT_EQ(FieldNote(), "Saved my.vorl");
    EXPECT_EQ(Headless.title, std::string("Vorl - saved my.vorl"));
    ClockAt(Headless.ticks + TitleNoteMs);
    EXPECT_EQ(FieldNote(), "Paused");
    EXPECT_EQ(Headless.title, std::string("Vorl")) << "Paused is the field's only";
    ChooseSpeed(2);
    PresentFrame();
    EXPECT_EQ(FieldNote(), "");
}

// At every speed the field shows a note while it lasts, and beneath it
// "Paused" at "Stop" only.
TEST_F(FieldNotesTest, PausedShowsAtStopAloneAndANoteAtEverySpeed)
{
    for (int speed = SpeedItemCount - 1; speed >= 0; speed--) {
        SCOPED_TRACE(speed);
        const std::string beneath = speed == 0 ? "Paused" : "";
        ClockAt(10000 * (uint32_t)(speed + 1));
        ChooseSpeed(speed);
        PresentFrame();
        EXPECT_EQ(FieldNote(), beneath);
        ShowTitleNoteFor("saved my.vorl", 3000);
        PresentFrame();
        EXPECT_EQ(FieldNote(), "Saved my.vorl");
        ClockAt(Headless.ticks + 2999);
        PresentFrame();
        EXPECT_EQ(FieldNote(), "Saved my.vorl");
        ClockAt(Headless.ticks + 1);
        PresentFrame();
        EXPECT_EQ(FieldNote(), beneath);
    }
}

// A note lasts its time from when it went up, by the live clock, though
// the notes are taken down by the clock of the last pump, which may lag
// behind it, and though the clock wraps round at 2^32 ms.
TEST_F(FieldNotesTest, ANoteLastsItsTimeWhenThePumpsClockLagsOrWraps)
{
    const struct {
        const char *what;
        uint32_t pumped, shownAt;
    } cases[] = {
        {"the clocks agree", 5000, 5000},
        {"the pump's clock lags", 5000, 5400},
        {"the pump's clock before the wrap", 0xFFFFFF00u, 0xFFFFFF80u},
        {"the note before the wrap, the pump after", 0xFFFFFF00u, 0x80u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetTitleNote();
        ClockAt(c.pumped);
        Headless.ticks = c.shownAt;
        ShowTitleNoteFor("saved my.vorl", 1000);
        ExpireTitleNote();
        EXPECT_STREQ(TitleNote.note, "saved my.vorl") << "the note went at once";
        ClockAt(c.shownAt + 999);
        EXPECT_STREQ(TitleNote.note, "saved my.vorl");
        ClockAt(c.shownAt + 1000);
        EXPECT_STREQ(TitleNote.note, "") << "the note outlived its time";
    }
}

TEST_F(FieldNotesTest, AKeyPressedOnceTooOftenSaysSo)
{
    const struct {
        const char *what;
        int command;
        const char *note;
    } cases[] = {
        {"undo with no step", CmdUndo, NothingToUndoNote},
        {"redo with no step", CmdRedo, NothingToRedoNote},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetTitleNote();
        Command(c.command);
        EXPECT_EQ(Headless.title, std::string("Vorl - ") + c.note);
    }

    // The largest zoom on the screen: 1024 x 768 holds only 1x.
    ResetTitleNote();
    ASSERT_EQ(Zoom.zoom, 1);
    Command(CmdZoomIn);
    EXPECT_EQ(Zoom.zoom, 1);
    EXPECT_EQ(Headless.title, std::string("Vorl - 1x is the largest zoom on this screen"));
}

TEST_F(FieldNotesTest, AnUndoThatWorksSaysNothing)
{
    Stroke(WM_LBUTTONDOWN, 100, 120, 200);
    ResetTitleNote();
    Headless.title[0] = 0;
    Command(CmdUndo);
    EXPECT_STREQ(Headless.title, "");
}

}  // namespace
