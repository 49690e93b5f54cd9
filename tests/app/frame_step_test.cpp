#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "scene/settings.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "tests/sim/sim_fixture.h"

namespace {

// The delays of the other speeds are checked by the frame cycle's pacing.
TEST(FrameDelay, NoWaitStopAndUnknownSpeedsWaitNothing)
{
    for (int speed : { 4, 0, -1, (int)SpeedCount, 32767, -32768 })
        EXPECT_EQ(FrameDelay(speed), 0) << speed;
}

class SimulationFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMotionRules();
        ResetMotionGenerator();
        ResetGateSchedule();
        ResetSettings();
        WriteBareScene();
        LayOutGrains();
        for (int frame = 0; frame < 40; frame++)  // let the grains settle a little
            StepGrains(Field, ParticleList.entries, ParticleList.count, MotionRules[3], MotionRules[0]);
    }
};

// The end of one frame: what the step changes.
struct FrameEnd {
    std::vector<Cell> field;
    std::vector<int32_t> grains;
    MotionGeneratorRecord generator;
    bool operator==(const FrameEnd &o) const
    {
        return field == o.field && grains == o.grains && generator.a == o.generator.a &&
               generator.b == o.generator.b;
    }
};

FrameEnd CurrentEnd()
{
    return { std::vector<Cell>(Field, Field + FieldCells),
             std::vector<int32_t>(ParticleList.entries, ParticleList.entries + ParticleCapacity), MotionGenerator };
}

void Restore(const FrameEnd &start)
{
    memcpy(Field, start.field.data(), FieldCells);
    memcpy(ParticleList.entries, start.grains.data(), sizeof ParticleList.entries);
    MotionGenerator = start.generator;
}

// One frame from start with these sand kinds and count.
FrameEnd FrameWith(const FrameEnd &start, int kind1, int kind2, int count)
{
    Restore(start);
    Settings.sandKind1 = (int16_t)kind1;
    Settings.sandKind2 = (int16_t)kind2;
    ParticleList.count = (int16_t)count;
    RunSimulationFrame(false);
    return CurrentEnd();
}

// The step alone from start, with these tables and count.
FrameEnd StepWith(const FrameEnd &start, int table1, int table2, int count)
{
    Restore(start);
    StepGrains(Field, ParticleList.entries, count, MotionRules[table1], MotionRules[table2]);
    return CurrentEnd();
}

// The golden runs pin the step itself; this checks what the frame hands
// it: each group's kind, read when the frame runs, and a safe count.
TEST_F(SimulationFrameTest, HandsTheStepTheCurrentKindsAndCount)
{
    // Entries past the new scene's grains, for counts up to the capacity.
    for (int i = NewSceneGrainCount; i < ParticleCapacity; i++)
        ParticleList.entries[i] = CellOffset(1 + i % 334, 100 + i % 300);
    const FrameEnd start = CurrentEnd();
    const int grains = NewSceneGrainCount;

    FrameEnd heavyMagical = FrameWith(start, SandHeavy, SandMagical, grains);
    EXPECT_TRUE(heavyMagical == StepWith(start, SandHeavy, SandMagical, grains)) << "group 1 Heavy, group 2 Magical";
    EXPECT_FALSE(heavyMagical == StepWith(start, SandMagical, SandHeavy, grains)) << "the kinds are in their groups";
    EXPECT_TRUE(FrameWith(start, SandDusty, SandDusty, 5001) == StepWith(start, SandDusty, SandDusty, 5001))
        << "a count below the list's";

    // A kind outside 0-4 moves as normal sand; a count above the capacity
    // steps the capacity; a count of 0 steps nothing.
    EXPECT_TRUE(FrameWith(start, SandKindCount, -1, grains) == FrameWith(start, SandNormal, SandNormal, grains));
    EXPECT_TRUE(FrameWith(start, SandNormal, SandBoiling, 30000) ==
                FrameWith(start, SandNormal, SandBoiling, ParticleCapacity));
    EXPECT_TRUE(FrameWith(start, SandMagical, SandHeavy, 0) == start);
    EXPECT_EQ(GateSchedule.frameCounter, GateStartFrameCounter);  // no gate asked for
}

TEST_F(SimulationFrameTest, RunsTheGateWhenAsked)
{
    RunSimulationFrame(true);
    EXPECT_EQ(GateSchedule.frameCounter, GateStartFrameCounter + 1);
}

}  // namespace
