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

// The step as its rules read, one branch per decision: the optimised
// StepGrains must match it cell for cell over many frames.
void ReferenceStep(Cell *field, int32_t *entries, int count, const int32_t *table1,
                   const int32_t *table2, MotionGeneratorRecord &gen)
{
    for (int i = 0; i < count; i++) {
        int32_t v = entries[i];
        int s = field[v] & 7;
        int32_t t;
        int mask = 0;
        bool wrapped = false;
        if (v > 134400) {
            int32_t w = v - 134064;
            if ((field[w] & 7) == 0) {
                t = w;
                wrapped = true;
            } else {
                mask = 8;
            }
        }
        if (!wrapped) {
            if (field[v - 336] & 7) mask |= 1;
            if (field[v - 1] & 7) mask |= 2;
            if (field[v + 1] & 7) mask |= 4;
            if (field[v + 336] & 7) mask |= 8;
            gen.a += gen.b;
            gen.b += gen.a;
            int c = (gen.a >> 16) & 15;
            t = v + ((i & 1) ? table1 : table2)[mask * 16 + c];
        }
        if (t != v) {
            if (s != 1)
                field[v] &= 0xF8;
            int mark = (i & 1) ? ((i & 6) == 0 ? 3 : 2) : ((i & 6) == 0 ? 5 : 4);
            field[t] = (Cell)((field[t] & 0xF8) | mark);
            entries[i] = t;
        }
    }
}

TEST_F(GrainsTest, MatchesTheRulesOverManyFrames)
{
    // A busy scene: open floor, walls, kind 6 and 7 cells, shades, walls
    // over grains, every pair of sand kinds in turn.
    WriteBareScene();
    LayOutGrains();
    for (int x = 4; x < 332; x++)
        Field[CellOffset(x, ReservoirFloorRow)] = KindEmpty;
    for (int x = 40; x < 300; x++)
        Field[CellOffset(x, 200 + x / 8)] = KindWall;
    for (int x = 100; x < 110; x++) {
        Field[CellOffset(x, 300)] = 6;
        Field[CellOffset(x + 100, 320)] = 7 | 9 << CellShadeShift;
    }
    for (int y = 70; y < 400; y += 3)
        for (int x = 1 + y % 5; x < 335; x += 7)
            Field[CellOffset(x, y)] |= (Cell)((x + y) % 32 << CellShadeShift);
    for (int i = 0; i < 200; i++)
        Field[ParticleList.entries[i * 50]] = KindWall;

    std::vector<Cell> refField(Field, Field + FieldCells);
    std::vector<int32_t> refEntries(ParticleList.entries, ParticleList.entries + ParticleCapacity);
    MotionGeneratorRecord refGen = MotionGenerator;
    for (int frame = 0; frame < 1500; frame++) {
        int kind1 = frame / 60 % SandKindCount, kind2 = frame / 300 % SandKindCount;
        Step(kind1, kind2);
        ReferenceStep(refField.data(), refEntries.data(), ParticleList.count, MotionRules[kind1],
                      MotionRules[kind2], refGen);
        ASSERT_EQ(memcmp(Field, refField.data(), FieldCells), 0) << "frame " << frame;
        ASSERT_EQ(memcmp(ParticleList.entries, refEntries.data(), ParticleList.count * sizeof(int32_t)), 0)
            << "frame " << frame;
        ASSERT_EQ(MotionGenerator.a, refGen.a);
        ASSERT_EQ(MotionGenerator.b, refGen.b);
    }
}

}  // namespace
