#include <gtest/gtest.h>
#include <cstring>
#include "sim/field.h"
#include "sim/motion_rules.h"

namespace {

class MotionRulesTest : public ::testing::Test {
protected:
    void SetUp() override { BuildMotionRules(); }
};

TEST_F(MotionRulesTest, TextsHold256LettersOfTheFiveMoves)
{
    for (int kind = 0; kind < SandKindCount; kind++) {
        ASSERT_EQ(strlen(MotionRuleTexts[kind]), (size_t)MotionTableSize) << "kind " << kind;
        for (int i = 0; i < MotionTableSize; i++)
            EXPECT_NE(strchr("DULRX", MotionRuleTexts[kind][i]), nullptr) << "kind " << kind << " entry " << i;
    }
}

// A grain never moves towards an occupied neighbour: the step writes the
// target cell without testing it.
TEST_F(MotionRulesTest, NoStepTowardsAnOccupiedNeighbour)
{
    struct { int32_t step; int bit; } towards[] = {
        { -FieldWidth, NeighbourAbove }, { -1, NeighbourLeft },
        { 1, NeighbourRight }, { FieldWidth, NeighbourBelow },
    };
    for (int kind = 0; kind < SandKindCount; kind++) {
        for (int i = 0; i < MotionTableSize; i++) {
            int mask = i / 16;
            for (const auto &t : towards) {
                bool towardsOccupied = MotionRules[kind][i] == t.step && (mask & t.bit) != 0;
                EXPECT_FALSE(towardsOccupied) << "kind " << kind << " mask " << mask << " column " << i % 16;
            }
        }
    }
}

TEST_F(MotionRulesTest, ClosedInOnFourSidesAlwaysStays)
{
    for (int kind = 0; kind < SandKindCount; kind++)
        for (int column = 0; column < 16; column++)
            EXPECT_EQ(MotionRules[kind][15 * 16 + column], 0) << "kind " << kind;
}

TEST_F(MotionRulesTest, RowsAsTheKindsDescribeThem)
{
    // Normal sand, only the cell below occupied: right, left, stay.
    for (int column = 0; column < 16; column++) {
        int32_t expected = column < 6 ? 1 : column < 12 ? -1 : 0;
        EXPECT_EQ(MotionRules[SandNormal][8 * 16 + column], expected) << column;
    }
    // Boiling sand closed in below and on both sides always rises.
    for (int column = 0; column < 16; column++)
        EXPECT_EQ(MotionRules[SandBoiling][14 * 16 + column], -FieldWidth) << column;
    // Heavy sand never moves up.
    for (int i = 0; i < MotionTableSize; i++)
        EXPECT_NE(MotionRules[SandHeavy][i], -FieldWidth) << i;
    // Dusty sand falling freely: 9 down, 1 up, 3 right, 3 left.
    const int32_t freeFall[16] = { 336, 336, 336, 336, 336, 336, 336, 336, 336, -336, 1, 1, 1, -1, -1, -1 };
    for (int column = 0; column < 16; column++)
        EXPECT_EQ(MotionRules[SandDusty][column], freeFall[column]) << column;
    // Magical sand with above and left occupied stays but in the last column.
    EXPECT_EQ(MotionRules[SandMagical][3 * 16 + 14], 0);
    EXPECT_EQ(MotionRules[SandMagical][3 * 16 + 15], FieldWidth);
}

TEST(DecodeMotionTable, LettersAreComparedExactly)
{
    char text[MotionTableSize];
    memset(text, 'X', sizeof text);
    const struct { int at; char letter; int32_t step; } cases[] = {
        { 0, 'D', 336 }, { 17, 'U', -336 }, { 34, 'L', -1 }, { 51, 'R', 1 }, { 68, 'X', 0 },
        { 85, 'd', 0 }, { 102, 'u', 0 }, { 119, '?', 0 }, { 136, '\0', 0 }, { 255, 'R', 1 },
    };
    for (const auto &c : cases)
        text[c.at] = c.letter;
    int32_t table[MotionTableSize];
    memset(table, 0x55, sizeof table);
    DecodeMotionTable(text, table);
    for (const auto &c : cases)
        EXPECT_EQ(table[c.at], c.step) << "entry " << c.at << " letter " << (int)c.letter;
    EXPECT_EQ(table[1], 0);
}

}  // namespace
