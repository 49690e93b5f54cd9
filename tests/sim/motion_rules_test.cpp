#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include "res/resources.h"
#include "sim/field.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "tests/sim/sim_fixture.h"

namespace {

class MotionRulesTest : public ::testing::Test {
protected:
    // The placed grains set the motion generator for each move: it is put
    // back as it was, for the tests after this one.
    void SetUp() override
    {
        BuildMotionRules();
        generator = MotionGenerator;
    }
    void TearDown() override { MotionGenerator = generator; }
    MotionGeneratorRecord generator = MotionGeneratorRecord();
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

// Where a grain goes in one step: a single grain of group 2 (table2) at
// the middle of an empty bordered field, with walls on the sides that mask
// names, and the motion generator set so that its next column is column.
// Returns the grain's step (0: it stayed).
int32_t StepOfAPlacedGrain(int kind, int mask, int column)
{
    WriteBorderOnly();
    const int at = CellOffset(FieldWidth / 2, FieldHeight / 2);
    const struct {
        int bit;
        int32_t offset;
    } sides[] = {{NeighbourAbove, -FieldWidth}, {NeighbourLeft, -1}, {NeighbourRight, 1}, {NeighbourBelow, FieldWidth}};
    for (const auto &side : sides)
        if (mask & side.bit)
            Field[at + side.offset] = KindWall;
    Field[at] = KindSand2A;
    // The next draw's column is bits 16-19 of a + b.
    MotionGenerator.a = 0;
    MotionGenerator.b = (uint32_t)column << 16;
    int32_t entries[1] = {at};
    StepGrains(Field, entries, 1, MotionRules[kind], MotionRules[kind]);
    for (const auto &side : sides)
        if (mask & side.bit) {
            EXPECT_EQ(Field[at + side.offset], KindWall) << "a wall was overwritten";
        }
    if (entries[0] != at) {
        EXPECT_EQ(Field[at], KindEmpty) << "the grain's old cell stays marked";
        EXPECT_TRUE(Field[entries[0]] == KindSand2A || Field[entries[0]] == KindSand2B)
            << "the grain's new cell is not marked as group 2's";
    }
    return entries[0] - at;
}

// The moves of a kind's grains for every mask and column, as the step
// makes them: moves[mask][column].
struct KindMoves {
    int32_t moves[16][16];
    int Count(int mask, int32_t step) const
    {
        int n = 0;
        for (int32_t move : moves[mask])
            n += move == step;
        return n;
    }
};

KindMoves MovesOf(int kind)
{
    KindMoves all;
    for (int mask = 0; mask < 16; mask++)
        for (int column = 0; column < 16; column++)
            all.moves[mask][column] = StepOfAPlacedGrain(kind, mask, column);
    return all;
}

const int32_t Up = -FieldWidth, Down = FieldWidth, Left = -1, Right = 1, Stay = 0;

// Hand-placed grains of every kind move one cell or none, never into a
// wall; closed in on four sides they stay; and each letter of the kind's
// text is the move its grain makes.
TEST_F(MotionRulesTest, PlacedGrainsMoveAsTheirKindsTextSays)
{
    const struct {
        char letter;
        int32_t step;
    } letters[] = {{'D', Down}, {'U', Up}, {'L', Left}, {'R', Right}, {'X', Stay}};
    for (int kind = 0; kind < SandKindCount; kind++) {
        SCOPED_TRACE(kind);
        const KindMoves all = MovesOf(kind);
        for (int mask = 0; mask < 16; mask++)
            for (int column = 0; column < 16; column++) {
                int32_t move = all.moves[mask][column];
                bool blocked = (move == Up && (mask & NeighbourAbove)) || (move == Left && (mask & NeighbourLeft)) ||
                               (move == Right && (mask & NeighbourRight)) || (move == Down && (mask & NeighbourBelow));
                EXPECT_FALSE(blocked) << "mask " << mask << " column " << column;
                char letter = MotionRuleTexts[kind][mask * 16 + column];
                for (const auto &l : letters)
                    if (l.letter == letter) {
                        EXPECT_EQ(move, l.step) << "mask " << mask << " column " << column << " letter " << letter;
                    }
            }
        EXPECT_EQ(all.Count(15, Stay), 16) << "a grain closed in on four sides moved";
    }
}

// No kind prefers a side: the moves of each mask are those of its mirror
// image (left and right swapped), left for right.
TEST_F(MotionRulesTest, EveryKindMovesLeftAsItMovesRight)
{
    for (int kind = 0; kind < SandKindCount; kind++) {
        const KindMoves all = MovesOf(kind);
        for (int mask = 0; mask < 16; mask++) {
            int mirror = (mask & ~(NeighbourLeft | NeighbourRight)) | ((mask & NeighbourLeft) ? NeighbourRight : 0) |
                         ((mask & NeighbourRight) ? NeighbourLeft : 0);
            SCOPED_TRACE(testing::Message() << "kind " << kind << " mask " << mask);
            EXPECT_EQ(all.Count(mask, Left), all.Count(mirror, Right));
            for (int32_t step : {Up, Down, Stay})
                EXPECT_EQ(all.Count(mask, step), all.Count(mirror, step)) << "step " << step;
        }
    }
}

// What sets each kind apart, from grains placed by hand.
TEST_F(MotionRulesTest, EachKindsGrainsMoveAsItsNameSays)
{
    const KindMoves normal = MovesOf(SandNormal), heavy = MovesOf(SandHeavy), dusty = MovesOf(SandDusty),
                    boiling = MovesOf(SandBoiling), magical = MovesOf(SandMagical);
    const KindMoves *kinds[] = {&normal, &heavy, &dusty, &boiling, &magical};
    const int below = NeighbourBelow, left = NeighbourLeft, right = NeighbourRight, above = NeighbourAbove;
    // Free grains of every kind mostly fall; every kind spreads on a
    // floor (it slides off or stays); none but dusty sand rises in the air.
    for (int kind = 0; kind < SandKindCount; kind++) {
        SCOPED_TRACE(kind);
        EXPECT_GT(kinds[kind]->Count(0, Down), 8);
        EXPECT_GT(kinds[kind]->Count(below, Right), 0);
        if (kind != SandDusty) {
            EXPECT_EQ(kinds[kind]->Count(0, Up), 0);
        }
    }
    // Normal sand on a floor slides either way as often and sometimes stays.
    EXPECT_GT(normal.Count(below, Stay), 0);
    // Heavy sand never rises, and on a floor mostly stays where it lands.
    for (int mask = 0; mask < 16; mask++)
        EXPECT_EQ(heavy.Count(mask, Up), 0) << mask;
    EXPECT_GT(heavy.Count(below, Stay), normal.Count(below, Stay));
    // Dusty sand drifts: in free fall it sometimes rises and goes sideways.
    EXPECT_GT(dusty.Count(0, Up), 0);
    EXPECT_GT(dusty.Count(0, Left) + dusty.Count(0, Right), 0);
    // Boiling sand closed in below and on both sides always rises, and
    // rises more than normal sand beside a wall.
    EXPECT_EQ(boiling.Count(left | right | below, Up), 16);
    EXPECT_GT(boiling.Count(left | below, Up), normal.Count(left | below, Up));
    // Magical sand clings: touching walls above and on a side it stays
    // where normal sand falls.
    EXPECT_GT(magical.Count(above | left, Stay), 8);
    EXPECT_GT(normal.Count(above | left, Down), 8);
}

// The string table's text of id, "" when it has none.
const char *StringText(int id)
{
    for (int i = 0; i < StringTableCount; i++)
        if (StringTable[i].id == id)
            return StringTable[i].text;
    return "";
}

// The rule texts as they are written down: for each kind a header naming
// it as the menu does, then 16 rows of 16 letters, each with the number of
// its row (the neighbour mask) and the neighbours that mask holds, in the
// order above, left, right, below ("none" for none). The letters written
// are the kind's text, and no letter moves towards a neighbour the row
// names.
TEST_F(MotionRulesTest, TheRuleTextsAreWrittenAsTheirRowsDescribeThem)
{
    const std::string name = std::string(VORL_TEST_FIXTURES) + "/../../sim/motion_rules.cpp";
    std::ifstream in(name);
    ASSERT_TRUE(in) << name;
    const char *const neighbours[] = {"above", "left", "right", "below"};
    const char towards[] = {'U', 'L', 'R', 'D'};
    int kind = -1, row = 16;
    std::string line;
    while (std::getline(in, line)) {
        char header[64];
        int number = -1;
        if (sscanf(line.c_str(), "// Sand kind %d, \"%63[^\"]\".", &number, header) == 2) {
            ASSERT_EQ(row, 16) << "kind " << kind << " has " << row << " rows";
            kind++;
            ASSERT_EQ(number, kind);
            EXPECT_STREQ(header, StringText(TextSandBase + kind));
            row = 0;
            continue;
        }
        size_t quote = line.find('"');
        if (kind < 0 || row >= 16 || quote == std::string::npos || line.find("//") == std::string::npos)
            continue;
        SCOPED_TRACE(line);
        std::string letters = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
        ASSERT_EQ(letters.size(), 16u);
        EXPECT_EQ(letters, std::string(MotionRuleTexts[kind] + row * 16, 16));
        int mask = -1;
        char named[64] = "";
        ASSERT_EQ(sscanf(line.c_str() + line.find("//"), "// %d: %63[^\n]", &mask, named), 2);
        EXPECT_EQ(mask, row);
        std::string expected;
        for (int bit = 0; bit < 4; bit++)
            if (mask & (1 << bit))
                expected += std::string(expected.empty() ? "" : ", ") + neighbours[bit];
        EXPECT_EQ(std::string(named), expected.empty() ? "none" : expected);
        for (int bit = 0; bit < 4; bit++)
            if (std::string(named).find(neighbours[bit]) != std::string::npos) {
                EXPECT_EQ(letters.find(towards[bit]), std::string::npos) << "a move towards " << neighbours[bit];
            }
        row++;
    }
    EXPECT_EQ(kind, SandKindCount - 1);
    EXPECT_EQ(row, 16);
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
