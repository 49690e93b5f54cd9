#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "scene/settings.h"
#include "app/frames.h"
#include "app/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "tests/sim/sim_fixture.h"

namespace {

TEST(FrameDelay, BySpeed)
{
    const int delays[] = { 0, 50, 36, 17, 0, 10, 60, 80, 100, 120 };
    for (int speed = 0; speed < SpeedCount; speed++)
        EXPECT_EQ(FrameDelay(speed), delays[speed]) << speed;
    for (int speed : { -1, 10, 32767, -32768 })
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

// The frame steps with the tables of the sand kinds as they are set when
// it runs, with the count as it is then.
TEST_F(SimulationFrameTest, StepsWithTheCurrentKindsAndCount)
{
    // Entries past the new scene's grains, for counts up to the capacity.
    for (int i = NewSceneGrainCount; i < ParticleCapacity; i++)
        ParticleList.entries[i] = CellOffset(1 + i % 334, 100 + i % 300);
    // A count above the capacity steps the capacity; a sand kind outside
    // 0-4 moves as normal sand.
    const struct { int kind1, kind2, count, table1, table2, stepped; } cases[] = {
        { 3, 0, NewSceneGrainCount, 3, 0, NewSceneGrainCount },
        { 1, 4, NewSceneGrainCount, 1, 4, NewSceneGrainCount },
        { 2, 2, 5001, 2, 2, 5001 },
        { 4, 1, 0, 4, 1, 0 },
        { 0, 3, 30000, 0, 3, ParticleCapacity },
        { 5, -1, NewSceneGrainCount, 0, 0, NewSceneGrainCount },
    };
    for (const auto &c : cases) {
        std::vector<Cell> field(Field, Field + FieldCells);
        std::vector<int32_t> entries(ParticleList.entries, ParticleList.entries + ParticleCapacity);
        MotionGeneratorRecord generator = MotionGenerator;
        StepGrains(field.data(), entries.data(), c.stepped, MotionRules[c.table1], MotionRules[c.table2]);
        MotionGeneratorRecord expected = MotionGenerator;
        MotionGenerator = generator;

        Settings.sandKind1 = (int16_t)c.kind1;
        Settings.sandKind2 = (int16_t)c.kind2;
        ParticleList.count = (int16_t)c.count;
        int frameCounter = GateSchedule.frameCounter;
        RunSimulationFrame(false);
        EXPECT_EQ(memcmp(Field, field.data(), FieldCells), 0) << c.kind1 << ", " << c.kind2;
        EXPECT_EQ(memcmp(ParticleList.entries, entries.data(), sizeof ParticleList.entries), 0);
        EXPECT_EQ(MotionGenerator.a, expected.a);
        EXPECT_EQ(GateSchedule.frameCounter, frameCounter);  // no gate asked for
    }
}

TEST_F(SimulationFrameTest, RunsTheGateWhenAsked)
{
    RunSimulationFrame(true);
    EXPECT_EQ(GateSchedule.frameCounter, GateStartFrameCounter + 1);
}

}  // namespace
