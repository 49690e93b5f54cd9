/*
 * Tests how a palette is built, how entries a small palette leaves unwritten get their colours,
 * how a drawing colour is turned back into a cell byte, and how palette window messages lead to
 * realising and repainting. A palette is built in three steps: BeginPalette, AddPaletteColor for
 * each colour, then FinishPalette. Until FinishPalette, the colours shown stay those of the
 * earlier palette. PaletteTest::SetUp clears drawing, palette and headless counters before each
 * test, and ColourMatch adds a palette whose colours repeat. The realise and repaint tests read
 * the counters kept by RealizedPalette and Headless.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "paint/draw.h"
#include "display/headless/headless.h"
#include "display/messages.h"
#include "paint/palette.h"
#include "display/palette_messages.h"
#include "paint/palette_realize.h"
#include "sim/field.h"
#include "tests/paint/drawing_fixture.h"

namespace {

const ColorValue Black = 0x000000;
const ColorValue WallDefault = 0x40A0C8;
// Marker + i names the entry a colour came from, so any colour left over from an earlier palette
// can be traced back to it.
const ColorValue Marker = 0x123456;

// Installs count colours: colour i is base + i.
void InstallPalette(int count, ColorValue base)
{
    // Return values are ignored here; the tests that check refusals call the three steps
    // themselves.
    BeginPalette();
    for (int i = 0; i < count; i++)
        AddPaletteColor(base + (ColorValue)i);
    FinishPalette();
}

// Palette tests start from no palette, no realised colours, no entry ever
// served and a background-coloured table.
class PaletteTest : public ::testing::Test {
protected:
    // The headless reset brings invalidateCount back to zero, which the repaint tests count from.
    // Turning window drawing off keeps the drawing tests from queueing repaints.
    void SetUp() override
    {
        ForgetEarlierDrawing();
        HeadlessReset();
        SetDrawOnWindow(0);
    }
};

TEST_F(PaletteTest, SixColoursFillTheLowEntriesOnly)
{
    InstallPalette(PaletteSize, Marker);
    // The full palette comes first so that every entry 6-255 holds a known Marker + i before the
    // six-colour palette is installed over it.
    InstallPalette(6, 0x100);
    EXPECT_EQ(Palette.entryCount, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(Palette.tableCopy[i], 0x100u + i);
        EXPECT_EQ(Palette.backBufferColors[i], 0x100u + i);
    }
    // Cells with values 6-255 go on showing the larger palette's colours.
    for (int i = 6; i < PaletteSize; i++) {
        EXPECT_EQ(Palette.tableCopy[i], Marker + i);
        EXPECT_EQ(Palette.backBufferColors[i], Marker + i);
    }
}

TEST_F(PaletteTest, EntriesNoPaletteWroteShowTheColourOfTheirKind)
{
    InstallPalette(6, 0x100);
    // With no larger palette installed, an entry takes the colour of its low three bits: entry 13
    // is kind 5 and shows 0x105, while entry 14 is kind 6, which the palette has no colour for,
    // and stays black.
    for (int i = 6; i < PaletteSize; i++) {
        int kind = i & 7;
        EXPECT_EQ(Palette.backBufferColors[i], kind < 6 ? 0x100u + kind : Black) << i;
    }
    // Entry 200 lies past entryCount, so the result carries the flag with no colour bits.
    EXPECT_EQ(PaletteColor(200), (ColorValue)PaletteRelativeFlag);

    // A later six-colour palette recolours them; what a larger palette
    // wrote keeps its own colour.
    InstallPalette(16, Marker);
    // Entry 9 was written by the 16-colour palette and keeps Marker + 9. Entry 17 was written by
    // neither palette, so it follows kind 1 of the newest one.
    InstallPalette(6, 0x200);
    EXPECT_EQ(Palette.backBufferColors[9], Marker + 9);
    EXPECT_EQ(Palette.backBufferColors[17], 0x201u);         // kind 1
    EXPECT_EQ(Palette.backBufferColors[22], Marker + 6);     // as byte 6 shows
}

// AddPaletteColor returns 0 when it takes a colour and 1 when it refuses one. After a refusal the
// count stays at 256 and the build still finishes.
TEST_F(PaletteTest, The257thColourIsRefused)
{
    BeginPalette();
    for (int i = 0; i < PaletteSize; i++)
        EXPECT_EQ(AddPaletteColor(Marker + i), 0);
    EXPECT_EQ(AddPaletteColor(0xFFFFFF), 1);
    EXPECT_EQ(Palette.entryCount, PaletteSize);
    EXPECT_EQ(FinishPalette(), 0);
    EXPECT_EQ(Palette.entryCount, PaletteSize);
    EXPECT_EQ(Palette.backBufferColors[255], Marker + 255);
}

// The memcmp shows that a refused Add or Finish leaves every byte of the record as it was.
TEST_F(PaletteTest, NothingToFinishOrAddOutsideABuild)
{
    EXPECT_EQ(AddPaletteColor(Marker), 1);  // never begun
    EXPECT_EQ(FinishPalette(), 1);
    EXPECT_EQ(Palette.entryCount, 0);

    InstallPalette(6, 0x100);
    PaletteRecord before = Palette;
    EXPECT_EQ(FinishPalette(), 1);       // second in a row
    EXPECT_EQ(AddPaletteColor(Marker), 1);  // after finishing
    EXPECT_EQ(memcmp(&before, &Palette, sizeof Palette), 0);
}

// Starting again resets the count at once, but the colours shown are replaced only by
// FinishPalette.
TEST_F(PaletteTest, BeginStartsTheCountAgain)
{
    InstallPalette(6, 0x100);
    BeginPalette();
    EXPECT_EQ(Palette.entryCount, 0);
    EXPECT_EQ(AddPaletteColor(Marker), 0);
    EXPECT_EQ(Palette.entryCount, 1);
    EXPECT_EQ(Palette.backBufferColors[0], 0x100u);  // shown only once finished
    FinishPalette();
    EXPECT_EQ(Palette.backBufferColors[0], Marker);
}

// The low 24 bits of PaletteColor(i) are entry i's colour and the high byte is 0x02, so entry 1
// gives 0x0240A0C8.
TEST_F(PaletteTest, PaletteColorIsPaletteRelative)
{
    BeginPalette();
    AddPaletteColor(Black);
    AddPaletteColor(WallDefault);
    AddPaletteColor(0xFF123456);  // bits 24-31 are dropped
    FinishPalette();
    EXPECT_EQ(PaletteColor(0), 0x02000000u);
    EXPECT_EQ(PaletteColor(1), 0x0240A0C8u);
    EXPECT_EQ(PaletteColor(2), 0x02123456u);
}

// A palette whose colours repeat: entries 0, 1 and 6 black, 2 and 3 white;
// 4 is red, 5 green.
class ColourMatch : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        const ColorValue colors[] = {Black, Black, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FF00, Black};
        BeginPalette();
        for (ColorValue c : colors)
            AddPaletteColor(c);
        FinishPalette();
        // 0xEE is a byte no draw with this seven-entry palette writes, so a draw that wrote
        // nothing is caught.
        memset(Field, 0xEE, sizeof Field);
    }
    static int Cell(int x, int y) { return Field[CellOffset(x, y)]; }
};

TEST_F(ColourMatch, EachEntryDrawsItsOwnByteDespiteTwins)
{
    // Twins come in both orders (1 before 0, 3 before 2), so a match that stops at the first entry
    // of a colour would fail.
    const int order[] = {1, 0, 6, 3, 2, 1, 6, 0};
    for (int i : order) {
        DrawPixel(5, 5, PaletteColor(i));
        EXPECT_EQ(Cell(5, 5), i) << "pixel in entry " << i;
        DrawBox(10, 10, 20, 20, 3, PaletteColor(i));
        EXPECT_EQ(Cell(15, 15), i) << "box in entry " << i;
        DrawLine(0, 30, 10, 30, PaletteColor(i));
        EXPECT_EQ(Cell(3, 30), i) << "line in entry " << i;
    }
}

// Entries 0 and 1 are both black here, so only the entry carried by PaletteColor tells the walls
// from the cleared cells.
TEST_F(ColourMatch, WallsStayWallsWhenTheWallColourIsTheBackground)
{
    // A new scene: clear in entry 0, then reservoir and border in entry 1.
    DrawBox(0, 0, 336, 402, 3, PaletteColor(0));
    DrawBox(0, 0, 336, 60, 1, PaletteColor(1));
    DrawBox(0, 0, 336, 402, 1, PaletteColor(1));
    EXPECT_EQ(Cell(0, 200), KindWall);
    EXPECT_EQ(Cell(335, 401), KindWall);
    EXPECT_EQ(Cell(100, 59), KindWall);
    EXPECT_EQ(Cell(100, 100), KindEmpty);
}

TEST_F(ColourMatch, AKeptColourStillDrawsTheEntryItCameFrom)
{
    ColorValue wall = PaletteColor(1);
    ColorValue blue = PaletteColor(4);
    DrawPixel(1, 1, wall);
    DrawPixel(2, 1, blue);
    EXPECT_EQ(Cell(1, 1), 1);
    EXPECT_EQ(Cell(2, 1), 4);
}

TEST_F(ColourMatch, OtherColoursTakeTheNearestEntry)
{
    const struct {
        ColorValue color;
        int entry;
    } cases[] = {
        {0x0000F0, 4},     // red 240: entry 4 is red 255
        {0x00F000, 5},     // green 240: entry 5 is green 255
        {0xF0F0F0, 2},     // nearest white: the lower twin, never served here
        {0xFF00FF00, 5},   // bits 24-31 ignored
        {0x02FFFFFF, 2},
    };
    // A colour without the relative form goes to the nearest entry: 0x0000F0 lies 15 from entry
    // 4's 0x0000FF but 240 from black.
    for (const auto &c : cases) {
        DrawPixel(7, 7, c.color);
        EXPECT_EQ(Cell(7, 7), c.entry) << std::hex << c.color;
    }
}

// The message marks a pending realise only while a finished palette is installed.
// RealizePendingPalette realises once and clears the mark.
TEST_F(PaletteTest, PaletteIsChangingMarksOnlyAnInstalledPalette)
{
    HandlePaletteMessage(WM_PALETTEISCHANGING, 0);
    EXPECT_EQ(Palette.realizePending, 0);
    InstallPalette(6, 0x100);
    BeginPalette();  // building: nothing installed
    HandlePaletteMessage(WM_PALETTEISCHANGING, 0);
    EXPECT_EQ(Palette.realizePending, 0);
    AddPaletteColor(Marker);
    FinishPalette();
    EXPECT_EQ(HandlePaletteMessage(WM_PALETTEISCHANGING, 0), 0);
    EXPECT_EQ(Palette.realizePending, 1);
    int calls = RealizedPalette.realizeCalls;
    RealizePendingPalette();
    EXPECT_EQ(Palette.realizePending, 0);
    EXPECT_EQ(RealizedPalette.realizeCalls, calls + 1);
    RealizePendingPalette();  // nothing pending any more
    EXPECT_EQ(RealizedPalette.realizeCalls, calls + 1);
}

// Another window took the display's colours: realising ours again changes
// entries and asks for a repaint; our own change is ignored.
TEST_F(PaletteTest, PaletteMessagesRealiseAndRepaint)
{
    InstallPalette(6, 0x100);
    const struct {
        const char *name;
        uint32_t message;
        uint32_t wParam;
        bool taken;  // another window overwrote the realised colours
        int realizes, repaints;
    } cases[] = {
        {"own change", WM_PALETTECHANGED, MainWindow, true, 0, 0},
        {"other window's change", WM_PALETTECHANGED, 7, true, 1, 1},
        {"other window, nothing lost", WM_PALETTECHANGED, 7, false, 1, 0},
        {"activation", WM_QUERYNEWPALETTE, 0, true, 1, 1},
        {"activation, nothing lost", WM_QUERYNEWPALETTE, 0, false, 1, 0},
    };
    // Each case starts from a realised palette. Overwriting entry 3 stands for another window
    // taking a colour: our own window's change realises nothing, while other messages realise once
    // and repaint only when an entry was lost.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RealizePendingPalette();
        if (c.taken)
            RealizedPalette.realizedColors[3] = Marker;
        int calls = RealizedPalette.realizeCalls;
        int repaints = Headless.invalidateCount;
        EXPECT_EQ(HandlePaletteMessage(c.message, c.wParam), 0);
        EXPECT_EQ(RealizedPalette.realizeCalls - calls, c.realizes);
        EXPECT_EQ(Headless.invalidateCount - repaints, c.repaints);
        // Puts entry 3 back so that the next case starts with nothing lost.
        RealizeWindowPalette();  // back in step for the next case
    }
}

// FinishPalette realises at once, without invalidating. RealizeWindowPalette returns how many
// entries it had to change: 2 after entries 0 and 5 were overwritten.
TEST_F(PaletteTest, FinishingRealisesWithoutRepainting)
{
    InstallPalette(6, 0x100);
    EXPECT_EQ(RealizedPalette.realizedColors[5], 0x105u);
    EXPECT_EQ(Headless.invalidateCount, 0);
    EXPECT_EQ(RealizeWindowPalette(), 0);
    RealizedPalette.realizedColors[0] = Marker;
    RealizedPalette.realizedColors[5] = Marker;
    EXPECT_EQ(RealizeWindowPalette(), 2);
    BeginPalette();  // the default palette realises nothing
    EXPECT_EQ(RealizeWindowPalette(), 0);
}

// Draws on the window do not invalidate at once: the next PumpEvents issues one repaint for both
// draws. A draw made off the window queues none, even after a pump and a wait.
TEST_F(PaletteTest, DrawingOnTheWindowAsksTheNextPumpForOneRepaint)
{
    InstallPalette(6, 0x100);
    SetDrawOnWindow(1);
    DrawPixel(3, 3, PaletteColor(1));
    DrawBox(1, 1, 5, 5, 1, PaletteColor(1));
    EXPECT_EQ(Headless.invalidateCount, 0);
    PumpEvents();
    EXPECT_EQ(Headless.invalidateCount, 1);
    SetDrawOnWindow(0);
    DrawLine(1, 1, 5, 5, PaletteColor(1));
    PumpEvents();
    WaitMs(0);
    EXPECT_EQ(Headless.invalidateCount, 1);
}

}  // namespace
