// What the window tells the player where the player looks: the notes drawn
// on the shown field, Help, and the notes of keys pressed once too often.
#include "capture_fixture.h"
#include <sstream>
#include <string>
#include "app/commands/edit_commands.h"
#include "app/commands/help_box.h"
#include "app/commands/setting_commands.h"
#include "app/input/shortcuts.h"
#include "display/text.h"
#include "res/resources.h"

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

// Help's tables (a key or a kind, then what it does) keep one column for
// what it does: a name too long for its column would push its line out
// of line with the others.
TEST_F(FieldNotesTest, HelpsColumnsFitTheirLongestName)
{
    std::istringstream text(HelpText);
    std::string line;
    int rows = 0;
    size_t column = 0;
    while (std::getline(text, line)) {
        if (line.rfind("  ", 0) != 0 || line[2] == ' ')
            continue;
        size_t gap = line.find("  ", 2);
        if (gap == std::string::npos)
            continue;  // prose
        size_t description = line.find_first_not_of(' ', gap);
        if (column == 0)
            column = description;
        EXPECT_EQ(description, column) << line;
        rows++;
    }
    EXPECT_GT(rows, 20);
}

// Help says what the menu's sand items mean: the two groups of grains,
// a line for each of the five kinds by its menu name, and the speeds as
// frame paces.
TEST_F(FieldNotesTest, HelpExplainsTheSandAndTheSpeeds)
{
    const std::string help = HelpText;
    for (const char *told : {"odd-numbered", "even-numbered", "two colours", "Kind of sand1", "Kind of sand2",
                             "frame paces"})
        EXPECT_NE(help.find(told), std::string::npos) << told;
    for (int kind = 0; kind < SandKindCount; kind++) {
        std::string row = std::string("\n  ") + LoadText(TextSandBase + kind) + " ";
        EXPECT_NE(help.find(row), std::string::npos) << row;
    }
    for (int speed = 1; speed < SpeedItemCount; speed++)
        EXPECT_NE(help.find(LoadText(TextSpeedBase + speed)), std::string::npos) << speed;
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
    ClockAt(1000 + NoteMsFor("saved my.vorl"));
    EXPECT_EQ(FieldNote(), "");
    EXPECT_EQ(CellsCoveredByTheNote(), 0);
}

// The title says what the field says, so that a paused window in the
// background says so too; a lasting state (a recording) comes first.
TEST_F(FieldNotesTest, PausedShowsWhileStoppedBeneathAnyNoteOnTheFieldAndInTheTitle)
{
    ChooseSpeed(0);
    PresentFrame();
    EXPECT_EQ(FieldNote(), "Paused");
    EXPECT_EQ(Headless.title, std::string("Vorl - Paused"));
    ShowTitleNote("saved my.vorl");
    EXPECT_EQ(FieldNote(), "Saved my.vorl");
    EXPECT_EQ(Headless.title, std::string("Vorl - saved my.vorl"));
    ClockAt(Headless.ticks + NoteMsFor("saved my.vorl"));
    EXPECT_EQ(FieldNote(), "Paused");
    EXPECT_EQ(Headless.title, std::string("Vorl - Paused"));
    SetTitleState("recording my.gif");
    EXPECT_EQ(Headless.title, std::string("Vorl - recording my.gif"));
    SetTitleState("");
    EXPECT_EQ(Headless.title, std::string("Vorl - Paused"));
    ChooseSpeed(2);
    PresentFrame();
    EXPECT_EQ(FieldNote(), "");
    EXPECT_EQ(Headless.title, std::string("Vorl"));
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
        const uint32_t lasts = NoteMsFor("saved my.vorl");
        ShowTitleNote("saved my.vorl");
        PresentFrame();
        EXPECT_EQ(FieldNote(), "Saved my.vorl");
        ClockAt(Headless.ticks + lasts - 1);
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
        const uint32_t lasts = NoteMsFor("saved my.vorl");
        ShowTitleNote("saved my.vorl");
        // Its time counts from the first present that shows it.
        NoteOnScreen();
        ExpireTitleNote();
        EXPECT_STREQ(TitleNote.note, "saved my.vorl") << "the note went at once";
        ClockAt(c.shownAt + lasts - 1);
        EXPECT_STREQ(TitleNote.note, "saved my.vorl");
        ClockAt(c.shownAt + lasts);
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

    // The ends of the zoom: 1024 x 768 holds only 1x, the smallest.
    const struct {
        int command;
        const char *title;
    } zooms[] = {
        {CmdZoomIn, "Vorl - 1x is the largest zoom on this screen"},
        {CmdZoomOut, "Vorl - 1x is the smallest zoom"},
    };
    for (const auto &z : zooms) {
        ResetTitleNote();
        ASSERT_EQ(Zoom.zoom, 1);
        Command(z.command);
        EXPECT_EQ(Zoom.zoom, 1);
        EXPECT_EQ(Headless.title, std::string(z.title));
    }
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
