// The reservoir gate: openings cut into the floor, the closing that walls it
// up again, and the schedule, counted in frames, that runs both.
#include "app/cycle/gate.h"
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"
#include "sim/random.h"

GateScheduleRecord GateSchedule = { GateStartFrameCounter, GateStartOpeningCounter };

enum {
    GateRow = ReservoirFloorRow,

    // Pattern 0: a small cut from column 82, 3 to 9 cells long.
    SmallCutLeft = 82,
    SmallCutMinEnd = 85,
    SmallCutExtraCells = 7,
    // Patterns 1-4: from column 4 to 331, or repeated cuts from column 20.
    WideCutLeft = 4,
    WideCutEnd = 332,
    RepeatedCutLeft = 20,
    RepeatedCutLimit = 328,  // a cut starts only left of this column
    SingleCellSpacing = 24,
    TwoCellSpacing = 48,
    TwoCellLength = 2,
    PairSpacing = 16,
    PairGap = 2,

    // The closing covers columns 0-334; column 335 is the border.
    CloseLeft = 0,
    CloseEnd = FieldWidth - 1,

    // The schedule's random ranges.
    LargePatternCount = GatePatternCount - 1,  // patterns 1-4
    OpeningCounterMin = 5,     // after a large opening: 5, 6 or 7 more
    OpeningCounterRange = 3,
    AfterOpeningRange = 790,   // the floor closes 11 to 800 frames later
    AfterClosingRange = 950,   // the next opening 11 to 960 frames later
    BeforeLargeOpening = 10    // then exactly 950 frames later
};

// A random number 0 .. range-1, by a remainder that is never negative.
static int RandomBelow(int range)
{
    int r = NextRandom() % range;
    return r < 0 ? r + range : r;
}

void ResetGateSchedule()
{
    GateSchedule.frameCounter = GateStartFrameCounter;
    GateSchedule.openingCounter = GateStartOpeningCounter;
}

// Drawing in palette entry k writes the cell byte k, so the entries of
// KindEmpty and KindWall cut and wall up the floor.

// A line covers its first cell up to, not including, its end cell.
static void CutFloor(int left, int end)
{
    DrawLine(left, GateRow, end, GateRow, PaletteColor(KindEmpty));
}

static void CutCell(int x)
{
    DrawPixel(x, GateRow, PaletteColor(KindEmpty));
}

void OpenGate(int pattern)
{
    switch (pattern) {
    case 0:
        CutFloor(SmallCutLeft, SmallCutMinEnd + RandomBelow(SmallCutExtraCells));
        break;
    case 1:
        CutFloor(WideCutLeft, WideCutEnd);
        break;
    case 2:
        for (int x = RepeatedCutLeft; x < RepeatedCutLimit; x += SingleCellSpacing)
            CutCell(x);
        break;
    case 3:
        for (int x = RepeatedCutLeft; x < RepeatedCutLimit; x += TwoCellSpacing)
            CutFloor(x, x + TwoCellLength);
        break;
    case 4:
        for (int x = RepeatedCutLeft; x < RepeatedCutLimit; x += PairSpacing) {
            CutCell(x);
            CutCell(x + PairGap);
        }
        break;
    default:
        break;  // no such pattern: nothing is cut
    }
}

void CloseGate()
{
    DrawLine(CloseLeft, GateRow, CloseEnd, GateRow, PaletteColor(KindWall));
}

// The order of the random draws is part of the behaviour: a small opening
// draws its length, then the frame counter; a large one the pattern, the
// opening counter, then the frame counter; a closing one number, unless
// the next opening is a large one.
void RunGateSchedule()
{
    if (GateSchedule.frameCounter == GateCloseFrame) {
        CloseGate();
        if (GateSchedule.openingCounter == 1)
            GateSchedule.frameCounter += BeforeLargeOpening;
        else
            GateSchedule.frameCounter += RandomBelow(AfterClosingRange);
    } else if (GateSchedule.frameCounter == GateOpenFrame) {
        GateSchedule.openingCounter--;
        if (GateSchedule.openingCounter == 0) {
            OpenGate(1 + RandomBelow(LargePatternCount));
            GateSchedule.openingCounter = OpeningCounterMin + RandomBelow(OpeningCounterRange);
        } else {
            OpenGate(0);
        }
        GateSchedule.frameCounter = RandomBelow(AfterOpeningRange);
    }
    GateSchedule.frameCounter++;
}
