// One frame of the simulation, and the pacing of frames by the speed.
#include "app/frames.h"
#include "scene/settings.h"
#include "app/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"

// Milliseconds between frames, by speed: "Stop", "Slow", "Normal", "Fast",
// "No wait", then 5-9, which the menu does not offer: only a scene file
// holds them.
static const int FrameDelays[SpeedCount] = { 0, 50, 36, 17, 0, 10, 60, 80, 100, 120 };

// A speed outside 0-9 cannot come from a scene file (loading refuses it);
// should one be set anyway it runs without delay, as "No wait" does,
// rather than read outside the table.
int FrameDelay(int speed)
{
    if (speed < 0 || speed >= SpeedCount)
        return 0;
    return FrameDelays[speed];
}

// The sand kinds are checked like the speed: a kind outside 0-4 cannot
// come from the menu or a scene file; should one be set anyway its group
// moves as "Normal sand" rather than by memory outside the tables.
static const int32_t *MotionTableOf(int sandKind)
{
    if (sandKind < 0 || sandKind >= SandKindCount)
        sandKind = SandNormal;
    return MotionRules[sandKind];
}

void RunSimulationFrame(bool runGate)
{
    // Read afresh every frame: a handler may have changed them since.
    int count = ParticleList.count;
    if (count > ParticleCapacity)
        count = ParticleCapacity;
    StepGrains(Field, ParticleList.entries, count, MotionTableOf(Settings.sandKind1),
               MotionTableOf(Settings.sandKind2));
    if (runGate)
        RunGateSchedule();
}
