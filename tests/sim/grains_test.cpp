#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "sim/field.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "tests/sim/sim_fixture.h"

namespace {

class GrainsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMotionRules();
        ResetMotionGenerator();
        WriteBorderOnly();
        ParticleList.count = 0;
        for (auto &s : allSteps)
            s = 0;
    }

    // Puts grain i at (x, y), leaving the cell as it is.
    void Place(int i, int x, int y)
    {
        ParticleList.entries[i] = CellOffset(x, y);
        if (ParticleList.count <= i)
            ParticleList.count = (int16_t)(i + 1);
    }

    void Step(const int32_t *table1, const int32_t *table2)
    {
        StepGrains(Field, ParticleList.entries, ParticleList.count, table1, table2);
    }
    void Step(int kind1, int kind2) { Step(MotionRules[kind1], MotionRules[kind2]); }

    // A table whose every entry is the same step.
    const int32_t *AllSteps(int32_t step)
    {
        for (auto &s : allSteps)
            s = step;
        return allSteps;
    }

    int32_t allSteps[MotionTableSize];
};

void ExpectGeneratorAdvancedBy(int draws)
{
    MotionGeneratorRecord expected = MotionGenerator;
    ResetMotionGenerator();
    for (int i = 0; i < draws; i++)
        DrawMotionColumn();
    EXPECT_EQ(expected.a, MotionGenerator.a);
    EXPECT_EQ(expected.b, MotionGenerator.b);
    MotionGenerator = expected;
}

TEST(MotionGenerator, FirstTwentyColumns)
{
    ResetMotionGenerator();
    EXPECT_EQ(MotionGenerator.a, 257u);
    EXPECT_EQ(MotionGenerator.b, 1023u);
    const int expected[20] = { 0, 0, 0, 0, 0, 2, 6, 1, 14, 9, 15, 4, 13, 3, 12, 2, 10, 12, 11, 5 };
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(DrawMotionColumn(), expected[i]) << "draw " << i;
}

TEST(LayOutGrains, OneGrainInEveryCellOfTheBlock)
{
    ParticleList.count = 0;
    LayOutGrains();
    ASSERT_EQ(ParticleList.count, NewSceneGrainCount);
    EXPECT_EQ(ParticleList.entries[0], 2064);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(48, 6));
    EXPECT_EQ(ParticleList.entries[1], 14496);
    EXPECT_EQ(ParticleList.entries[1], CellOffset(48, 43));
    EXPECT_EQ(ParticleList.entries[16365], 6049);
    EXPECT_EQ(ParticleList.entries[16365], CellOffset(1, 18));

    std::vector<int> grainsIn(FieldCells, 0);
    for (int i = 0; i < ParticleList.count; i++) {
        int32_t v = ParticleList.entries[i];
        ASSERT_GE(v, 0);
        ASSERT_LT(v, FieldCells);
        grainsIn[v]++;
    }
    for (int y = 0; y < FieldHeight; y++)
        for (int x = 0; x < FieldWidth; x++) {
            bool inBlock = y >= 6 && y <= 54 && x >= 1 && x <= 334;
            ASSERT_EQ(grainsIn[CellOffset(x, y)], inBlock ? 1 : 0) << x << ", " << y;
        }
}

TEST(LayOutGrains, WritesNoCell)
{
    memset(Field, 0x5A, sizeof Field);
    LayOutGrains();
    for (int i = 0; i < FieldCells; i++)
        ASSERT_EQ(Field[i], 0x5A) << i;
}

TEST_F(GrainsTest, FirstStepOfANewScene)
{
    WriteBareScene();
    LayOutGrains();
    std::vector<int32_t> before(ParticleList.entries, ParticleList.entries + ParticleList.count);
    Step(SandBoiling, SandNormal);

    int moves = 0;
    for (int i = 0; i < ParticleList.count; i++)
        moves += ParticleList.entries[i] != before[i];
    EXPECT_EQ(moves, 16363);
    int marked = 0;
    for (int i = 0; i < FieldCells; i++)
        marked += CellKindOf(Field[i]) >= KindSand1A && CellKindOf(Field[i]) <= KindSand2B;
    EXPECT_EQ(marked, 1349);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(48, 7));
    EXPECT_EQ(ParticleList.entries[4], CellOffset(48, 8));
    EXPECT_EQ(before[4], CellOffset(48, 7));
    EXPECT_EQ(Field[CellOffset(48, 7)], KindEmpty);  // grain 0's mark is gone again
}

TEST_F(GrainsTest, CountOfZeroOrLessDoesNothing)
{
    Place(0, 10, 100);
    for (int count : { 0, -5 }) {
        StepGrains(Field, ParticleList.entries, count, MotionRules[0], MotionRules[0]);
        EXPECT_EQ(ParticleList.entries[0], CellOffset(10, 100));
        EXPECT_EQ(MotionGenerator.a, 257u);
        EXPECT_EQ(MotionGenerator.b, 1023u);
    }
    EXPECT_EQ(Field[CellOffset(10, 101)], KindEmpty);
}

TEST_F(GrainsTest, WrapToAnEmptyTopCellDrawsNothing)
{
    Place(0, 10, 400);
    Field[CellOffset(10, 400)] = 3 << CellShadeShift | KindSand2B;
    Field[CellOffset(10, 1)] = 7 << CellShadeShift;
    Step(SandNormal, SandNormal);
    EXPECT_EQ(ParticleList.entries[0], 346);
    EXPECT_EQ(Field[346], 7 << CellShadeShift | KindSand2B);
    EXPECT_EQ(Field[CellOffset(10, 400)], 3 << CellShadeShift);
    EXPECT_EQ(MotionGenerator.a, 257u);
    EXPECT_EQ(MotionGenerator.b, 1023u);
}

TEST_F(GrainsTest, WrapOnlyFromColumnOneOfTheBottomRow)
{
    // Offset 134400 is the border cell (0, 400): not above the threshold.
    // A grain listed there (only a broken scene can do this) takes an
    // ordinary move and cannot wrap.
    Field[CellOffset(0, 1)] = KindEmpty;
    Place(0, 0, 400);
    Field[CellOffset(0, 399)] = KindEmpty;
    Step(AllSteps(-FieldWidth), AllSteps(-FieldWidth));
    EXPECT_EQ(ParticleList.entries[0], CellOffset(0, 399));
    ExpectGeneratorAdvancedBy(1);
}

TEST_F(GrainsTest, BlockedWrapUsesTheBelowRowsAndDrawsOnce)
{
    Place(0, 10, 400);
    Field[CellOffset(10, 1)] = KindWall;
    Field[CellOffset(10, 401)] = KindEmpty;  // below empty: the mask still has 8
    int32_t table[MotionTableSize];
    for (int i = 0; i < MotionTableSize; i++)
        table[i] = i >= 8 * 16 && i < 9 * 16 ? 1 : -FieldWidth;  // row 8 right, else up
    Step(table, table);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(11, 400));
    EXPECT_EQ(CellKindOf(Field[CellOffset(11, 400)]), KindSand2B);
    ExpectGeneratorAdvancedBy(1);
}

TEST_F(GrainsTest, NeighbourMaskLooksAtKindBitsOnly)
{
    // Above a kind-6 cell (occupied), below a shade-31 empty cell: mask 1,
    // which normal sand always answers with a fall. The mark keeps shade 31.
    Place(0, 20, 100);
    Field[CellOffset(20, 99)] = 6;
    Field[CellOffset(20, 101)] = 248;
    Field[CellOffset(19, 100)] = 8;  // shade 1, empty
    Step(SandNormal, SandNormal);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(20, 101));
    EXPECT_EQ(Field[CellOffset(20, 101)], 248 | KindSand2B);
    EXPECT_EQ(Field[CellOffset(20, 99)], 6);

    // Each neighbour selects its own bit: a table that moves only in the
    // one row of a single-bit mask.
    struct { int dx, dy, bit; } neighbours[] = {
        { 0, -1, NeighbourAbove }, { -1, 0, NeighbourLeft }, { 1, 0, NeighbourRight }, { 0, 1, NeighbourBelow },
    };
    for (const auto &n : neighbours) {
        WriteBorderOnly();
        Place(0, 50, 200);
        Field[CellOffset(50 + n.dx, 200 + n.dy)] = 9;  // shade 1, wall
        int32_t table[MotionTableSize] = {};
        for (int c = 0; c < 16; c++)
            table[n.bit * 16 + c] = n.bit == NeighbourAbove ? FieldWidth : -FieldWidth;
        Step(table, table);
        EXPECT_NE(ParticleList.entries[0], CellOffset(50, 200)) << "bit " << n.bit;
    }
}

TEST_F(GrainsTest, MarksAndTablesByIndex)
{
    // Group 1 (odd) steps right, group 2 (even) steps left.
    for (int i = 0; i < 10; i++)
        Place(i, 20 + 3 * i, 100);
    int32_t right[MotionTableSize], left[MotionTableSize];
    for (int i = 0; i < MotionTableSize; i++) {
        right[i] = 1;
        left[i] = -1;
    }
    Step(right, left);
    const int marks[10] = { 5, 3, 4, 2, 4, 2, 4, 2, 5, 3 };
    for (int i = 0; i < 10; i++) {
        int x = 20 + 3 * i + (i & 1 ? 1 : -1);
        EXPECT_EQ(ParticleList.entries[i], CellOffset(x, 100)) << i;
        EXPECT_EQ(Field[CellOffset(x, 100)], marks[i]) << i;
    }
    ExpectGeneratorAdvancedBy(10);
}

TEST_F(GrainsTest, LaterGrainsSeeEarlierMovesOfTheSameStep)
{
    Place(0, 30, 100);
    Place(1, 30, 99);
    Field[CellOffset(30, 100)] = KindSand2B;
    Field[CellOffset(30, 99)] = KindSand1B;
    Step(SandNormal, SandNormal);
    // Grain 0 falls first, so grain 1 finds the cell below empty and falls.
    EXPECT_EQ(ParticleList.entries[0], CellOffset(30, 101));
    EXPECT_EQ(ParticleList.entries[1], CellOffset(30, 100));
    EXPECT_EQ(Field[CellOffset(30, 99)], KindEmpty);
}

TEST_F(GrainsTest, WallDrawnOverAGrain)
{
    // The grain leaves and the wall (with its shade) stays.
    Place(0, 40, 100);
    Field[CellOffset(40, 100)] = 2 << CellShadeShift | KindWall;
    Step(SandNormal, SandNormal);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(40, 101));
    EXPECT_EQ(Field[CellOffset(40, 100)], 2 << CellShadeShift | KindWall);
    EXPECT_EQ(Field[CellOffset(40, 101)], KindSand2B);

    // Closed in on four sides it stays inside the wall.
    WriteBorderOnly();
    Place(0, 40, 100);
    for (int v : { CellOffset(40, 99), CellOffset(39, 100), CellOffset(41, 100), CellOffset(40, 101), CellOffset(40, 100) })
        Field[v] = KindWall;
    Step(SandDusty, SandDusty);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(40, 100));
    EXPECT_EQ(Field[CellOffset(40, 100)], KindWall);
}

TEST_F(GrainsTest, StayingWritesNothing)
{
    // An unmarked grain that cannot move stays unmarked, and still draws.
    Place(0, 40, 100);
    for (int v : { CellOffset(40, 99), CellOffset(39, 100), CellOffset(41, 100), CellOffset(40, 101) })
        Field[v] = KindWall;
    Field[CellOffset(40, 100)] = 5 << CellShadeShift;
    Step(SandNormal, SandNormal);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(40, 100));
    EXPECT_EQ(Field[CellOffset(40, 100)], 5 << CellShadeShift);
    ExpectGeneratorAdvancedBy(1);
}

TEST_F(GrainsTest, ShadeBitsKeptWhereAGrainLeavesAndEnters)
{
    Place(0, 200, 200);  // away from the cells looked at, inside the grain area
    Place(1, 60, 100);
    Field[CellOffset(60, 100)] = 31 << CellShadeShift | KindSand1A;
    Field[CellOffset(60, 101)] = 17 << CellShadeShift;
    Step(SandNormal, SandNormal);
    EXPECT_EQ(Field[CellOffset(60, 100)], 31 << CellShadeShift);
    EXPECT_EQ(Field[CellOffset(60, 101)], 17 << CellShadeShift | KindSand1B);
}

TEST_F(GrainsTest, TwoGrainsInOneCell)
{
    // Grain 1 is unmarked in the cell below grain 0, which falls into it;
    // then grain 1 leaves and empties the cell, leaving grain 0 unmarked.
    Place(0, 70, 100);
    Place(1, 70, 101);
    Field[CellOffset(70, 100)] = KindSand2B;
    Field[CellOffset(70, 102)] = KindWall;
    Step(AllSteps(1), MotionRules[SandNormal]);
    EXPECT_EQ(ParticleList.entries[0], CellOffset(70, 101));
    EXPECT_EQ(ParticleList.entries[1], CellOffset(71, 101));
    EXPECT_EQ(Field[CellOffset(70, 101)], KindEmpty);
    EXPECT_EQ(Field[CellOffset(71, 101)], KindSand1B);
}

// The step builds the neighbour mask without a branch, from one four-byte
// read and two single ones. Checked against plain reads of the four
// neighbours' kind bits, for every grain cell of fields filled at random
// (all kinds 0-7, all shades) at three densities: a table whose row m
// moves a grain m + 1 cells to the right shows which row the step read.
TEST_F(GrainsTest, NeighbourMaskMatchesPlainReads)
{
    int32_t rowShows[MotionTableSize];
    for (int i = 0; i < MotionTableSize; i++)
        rowShows[i] = i / 16 + 1;
    uint32_t seed = 12345;
    auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    int masksSeen[16] = {};
    for (int emptyInEight : { 2, 4, 6 }) {
        for (int i = 0; i < FieldCells; i++) {
            uint32_t r = next();
            int kind = (int)(r % 8) < emptyInEight ? KindEmpty : 1 + (int)(r / 8 % 7);
            Field[i] = (Cell)((r / 64 % 32) << CellShadeShift | kind);
        }
        for (int y = GrainTopRow; y <= GrainBottomRow; y++) {
            for (int x = GrainLeftColumn; x <= GrainRightColumn; x++) {
                int32_t v = CellOffset(x, y);
                int mask = (CellOccupied(Field[v - FieldWidth]) ? NeighbourAbove : 0) |
                           (CellOccupied(Field[v - 1]) ? NeighbourLeft : 0) |
                           (CellOccupied(Field[v + 1]) ? NeighbourRight : 0) |
                           (CellOccupied(Field[v + FieldWidth]) ? NeighbourBelow : 0);
                int32_t expected = v + mask + 1;
                if (v > WrapThreshold) {
                    if (!CellOccupied(Field[v - WrapDistance]))
                        continue;  // an open wrap reads no neighbour
                    mask |= NeighbourBelow;
                    expected = v + mask + 1;
                }
                masksSeen[mask]++;
                Cell here = Field[v], there = Field[expected];
                ParticleList.entries[0] = v;
                StepGrains(Field, ParticleList.entries, 1, rowShows, rowShows);
                ASSERT_EQ(ParticleList.entries[0], expected)
                    << "cell (" << x << ", " << y << "): mask " << mask << ", read row "
                    << ParticleList.entries[0] - v - 1;
                Field[v] = here;
                Field[expected] = there;
            }
        }
    }
    for (int m = 0; m < 16; m++)
        EXPECT_GT(masksSeen[m], 100) << "mask " << m;
}

}  // namespace
