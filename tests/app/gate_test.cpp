#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <vector>
#include "paint/palette.h"
#include "sim/field.h"
#include "app/cycle/gate.h"
#include "sim/random.h"
#include "tests/paint/drawing_fixture.h"
#include "tests/sim/sim_fixture.h"

namespace {

enum { Seed = 20240611 };

// The six-colour palette of a fresh scene; the gate draws in entries 0, 1.
void InstallSixColours()
{
    BeginPalette();
    const ColorValue colours[6] = {
        MakeColor(255, 255, 255), MakeColor(0, 0, 0), MakeColor(200, 180, 100),
        MakeColor(180, 160, 80), MakeColor(100, 100, 200), MakeColor(80, 80, 180),
    };
    for (ColorValue c : colours)
        AddPaletteColor(c);
    FinishPalette();
}

// The next n numbers of the random source after Seed.
std::vector<int> RecordedRandom(int n)
{
    SeedRandom(Seed);
    std::vector<int> numbers;
    for (int i = 0; i < n; i++)
        numbers.push_back(NextRandom());
    SeedRandom(Seed);
    return numbers;
}

class GateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetEarlierDrawing();
        InstallSixColours();
        WriteBareScene();
        ResetGateSchedule();
        recorded = RecordedRandom(64);  // and the source seeded with Seed
    }

    std::vector<int> recorded;

    // Columns of the floor row that hold byte 0.
    static std::set<int> OpenColumns()
    {
        std::set<int> open;
        for (int x = 0; x < FieldWidth; x++)
            if (Field[CellOffset(x, ReservoirFloorRow)] == 0)
                open.insert(x);
        return open;
    }

    // Every cell outside the floor row as WriteBareScene left it.
    static void ExpectOnlyTheFloorChanged()
    {
        std::vector<Cell> after(Field, Field + FieldCells);
        WriteBareScene();
        for (int i = 0; i < FieldCells; i++) {
            bool same = i / FieldWidth == ReservoirFloorRow || after[i] == Field[i];
            ASSERT_TRUE(same) << "cell " << i % FieldWidth << ", " << i / FieldWidth;
        }
        memcpy(Field, after.data(), FieldCells);
    }

    // Runs the schedule frame by frame until the floor changes; returns the
    // number of frames run (the changing one included), 0 after limit.
    static int FramesUntilTheFloorChanges(int limit = 2000)
    {
        std::set<int> before = OpenColumns();
        for (int frames = 1; frames <= limit; frames++) {
            RunGateSchedule();
            if (OpenColumns() != before)
                return frames;
        }
        return 0;
    }
};

std::set<int> Columns(int from, int to)
{
    std::set<int> columns;
    for (int x = from; x <= to; x++)
        columns.insert(x);
    return columns;
}

// The columns each pattern empties, written out as the gate's table lists
// them rather than computed the way OpenGate draws them.
TEST_F(GateTest, LargePatternsCutExactlyTheirCells)
{
    const std::set<int> pattern2 = {20, 44, 68, 92, 116, 140, 164, 188, 212, 236, 260, 284, 308};
    const std::set<int> pattern3 = {20, 21, 68, 69, 116, 117, 164, 165, 212, 213, 260, 261, 308, 309};
    const std::set<int> pattern4 = {
        20,  22,  36,  38,  52,  54,  68,  70,  84,  86,  100, 102, 116, 118, 132, 134, 148, 150, 164, 166,
        180, 182, 196, 198, 212, 214, 228, 230, 244, 246, 260, 262, 276, 278, 292, 294, 308, 310, 324, 326,
    };
    const struct { int pattern; std::set<int> open; size_t cells; } cases[] = {
        { 1, Columns(4, 331), 328 },
        { 2, pattern2, 13 },
        { 3, pattern3, 14 },
        { 4, pattern4, 40 },
        { 5, {}, 0 },
        { -1, {}, 0 },
    };
    for (const auto &c : cases) {
        WriteBareScene();
        OpenGate(c.pattern);
        EXPECT_EQ(OpenColumns(), c.open) << "pattern " << c.pattern;
        EXPECT_EQ(c.open.size(), c.cells) << "pattern " << c.pattern;
        ExpectOnlyTheFloorChanged();
        EXPECT_EQ(NextRandom(), recorded[0]) << "pattern " << c.pattern << " drew a number";
        SeedRandom(Seed);
    }
}

TEST_F(GateTest, PatternFourLeavesAWallBetweenEachPair)
{
    OpenGate(4);
    for (int x = 21; x <= 325; x += 16)
        EXPECT_EQ(Field[CellOffset(x, ReservoirFloorRow)], KindWall) << x;
}

TEST_F(GateTest, SmallOpeningDrawsItsLength)
{
    // One number decides the length: columns 82 to 84 + (number mod 7).
    std::set<int> lengths;
    for (int run = 0; run < 40; run++) {
        WriteBareScene();
        OpenGate(0);
        int r = recorded[run] % 7;
        EXPECT_EQ(OpenColumns(), Columns(82, 84 + r)) << "run " << run;
        lengths.insert(3 + r);
    }
    ExpectOnlyTheFloorChanged();
    EXPECT_EQ(NextRandom(), recorded[40]);
    EXPECT_GE(lengths.size(), 5u);  // the runs did see different lengths
}

TEST_F(GateTest, ClosingWallsUpTheFloorButNotTheBorder)
{
    for (int x = 0; x < FieldWidth; x++)
        Field[CellOffset(x, ReservoirFloorRow)] = (Cell)(x % 32 << CellShadeShift | (x % 3 == 0 ? KindSand1A : 0));
    Field[CellOffset(FieldWidth - 1, ReservoirFloorRow)] = 9;  // shade 1, wall
    CloseGate();
    for (int x = 0; x < FieldWidth - 1; x++)
        EXPECT_EQ(Field[CellOffset(x, ReservoirFloorRow)], KindWall) << x;
    EXPECT_EQ(Field[CellOffset(FieldWidth - 1, ReservoirFloorRow)], 9);
    EXPECT_EQ(NextRandom(), recorded[0]);
}

TEST_F(GateTest, FirstOpeningInFrameEleven)
{
    const std::vector<int> &numbers = recorded;
    EXPECT_EQ(FramesUntilTheFloorChanges(), 11);
    EXPECT_EQ(OpenColumns(), Columns(82, 84 + numbers[0] % 7));
    EXPECT_EQ(GateSchedule.openingCounter, 3);
    EXPECT_EQ(GateSchedule.frameCounter, numbers[1] % 790 + 1);
}

// Openings and closings follow one another with the frame counts and
// patterns that the recorded random numbers give, drawn in a fixed order.
TEST_F(GateTest, ScheduleDrawsItsNumbersInOrder)
{
    const std::vector<int> &n = recorded;
    ASSERT_EQ(FramesUntilTheFloorChanges(), 11);  // opening 1: length n[0], counter n[1]
    EXPECT_EQ(OpenColumns(), Columns(82, 84 + n[0] % 7));
    int frameCounter = n[1] % 790 + 1;
    for (int opening = 2; opening <= 3; opening++) {
        int first = 3 * opening - 4;  // closing, length, counter
        EXPECT_EQ(FramesUntilTheFloorChanges(), 800 - frameCounter + 1) << "closing before opening " << opening;
        EXPECT_TRUE(OpenColumns().empty());
        int afterClosing = 801 + n[first] % 950;
        EXPECT_EQ(FramesUntilTheFloorChanges(), 1760 - afterClosing + 1) << "opening " << opening;
        EXPECT_EQ(OpenColumns(), Columns(82, 84 + n[first + 1] % 7));
        EXPECT_EQ(GateSchedule.openingCounter, 4 - opening);
        frameCounter = n[first + 2] % 790 + 1;
        EXPECT_EQ(GateSchedule.frameCounter, frameCounter);
    }
    // With the opening counter at 1 the closing draws nothing and the
    // large opening follows exactly 950 frames later: pattern n[8],
    // opening counter n[9], frame counter n[10].
    EXPECT_EQ(FramesUntilTheFloorChanges(), 800 - frameCounter + 1);
    EXPECT_EQ(GateSchedule.frameCounter, 811);
    EXPECT_EQ(FramesUntilTheFloorChanges(), 950);
    std::set<int> cut = OpenColumns();
    EXPECT_EQ(GateSchedule.openingCounter, 5 + n[9] % 3);
    EXPECT_EQ(GateSchedule.frameCounter, n[10] % 790 + 1);
    EXPECT_EQ(NextRandom(), n[11]);
    WriteBareScene();
    OpenGate(1 + n[8] % 4);
    EXPECT_EQ(cut, OpenColumns()) << "pattern " << 1 + n[8] % 4;
}

TEST_F(GateTest, OpeningsAndClosingsAlternateOnALongRun)
{
    int openings = 0, closings = 0, large = 0;
    bool open = false;
    int sinceLarge = 0;
    for (int frame = 0; frame < 200000; frame++) {
        int counter = GateSchedule.frameCounter;
        ASSERT_TRUE(counter >= 1 && counter <= 1760) << "frame " << frame;
        RunGateSchedule();
        if (counter == GateCloseFrame) {
            ASSERT_TRUE(open) << "frame " << frame;
            open = false;
            closings++;
        } else if (counter == GateOpenFrame) {
            ASSERT_FALSE(open) << "frame " << frame;
            open = true;
            openings++;
            sinceLarge++;
            if (OpenColumns().count(82) == 0 || OpenColumns().size() > 9) {
                large++;
                ASSERT_TRUE(large == 1 ? sinceLarge == 4 : sinceLarge >= 5 && sinceLarge <= 7)
                    << "opening " << openings;
                sinceLarge = 0;
            }
        }
        ASSERT_TRUE(GateSchedule.openingCounter >= 1 && GateSchedule.openingCounter <= 7);
    }
    EXPECT_GT(openings, 100);
    EXPECT_GT(large, 10);
    EXPECT_LE(openings - closings, 1);
}

}  // namespace
