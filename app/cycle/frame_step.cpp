// One frame of the simulation, and the frames the handlers ask for.
#include "app/cycle/frames.h"
#include "scene/settings.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"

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

// Set by the handlers, read and cleared by the frame cycle.
FrameCycleRecord FrameCycle;

void RequestFrameStep()
{
    FrameCycle.stepsRequested++;
}

void ResetFrameCycle()
{
    FrameCycle = FrameCycleRecord();
}
