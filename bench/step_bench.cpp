// The step is the hot loop of the program: one call moves every grain once.
// Reported as nanoseconds per grain per step ("ns_per_grain").
#include <benchmark/benchmark.h>
#include <ctime>
#include "scene/settings.h"
#include "paint/palette.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"
#include "tests/sim/sim_fixture.h"

namespace {

enum { StartSandKind1 = SandBoiling, StartSandKind2 = SandNormal, SettleFrames = 3000 };

void NewScene()
{
    BuildMotionRules();
    ResetMotionGenerator();
    WriteBareScene();
    LayOutGrains();
}

void StepOnce()
{
    StepGrains(Field, ParticleList.entries, ParticleList.count, MotionRules[StartSandKind1],
               MotionRules[StartSandKind2]);
}

double ThreadCpuNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

void StepFrames(benchmark::State &state, void (*frame)() = StepOnce)
{
    // CPU time of this thread, so that other work on the machine does not
    // count.
    double start = ThreadCpuNs();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_grain"] = (ThreadCpuNs() - start) / ((double)state.iterations() * ParticleList.count);
}

// A fresh scene with the floor closed, stepped on and on: the grains fall
// onto the floor and settle there.
void BM_StepFreshScene(benchmark::State &state)
{
    NewScene();
    StepFrames(state);
}
BENCHMARK(BM_StepFreshScene);

// The floor opened across its width and the scene run for a few thousand
// frames first: grains pour through, pile up at the bottom and re-enter
// the reservoir at the top, as in a running program.
void BM_StepFlowing(benchmark::State &state)
{
    NewScene();
    for (int x = 4; x < 332; x++)
        Field[CellOffset(x, ReservoirFloorRow)] = KindEmpty;
    for (int frame = 0; frame < SettleFrames; frame++)
        StepOnce();
    StepFrames(state);
}
BENCHMARK(BM_StepFlowing);

// Whole simulation frames with the gate schedule, as the running program
// has them: grains pour through openings of every pattern, pile up and
// come back, and the floor is walled up again. Steady state after a few
// thousand frames.
void GateFrame() { RunSimulationFrame(true); }

void BM_FrameWithGate(benchmark::State &state)
{
    NewScene();
    BeginPalette();
    for (int entry = 0; entry < 6; entry++)
        AddPaletteColor(MakeColor(entry * 40, entry * 40, entry * 40));
    FinishPalette();
    ResetSettings();
    ResetGateSchedule();
    SeedRandom(1);
    for (int frame = 0; frame < SettleFrames; frame++)
        GateFrame();
    StepFrames(state, GateFrame);
}
BENCHMARK(BM_FrameWithGate);

}  // namespace
