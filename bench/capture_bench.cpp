// What undo and recording cost the running program. An undo snapshot is
// taken at the first move of every stroke, so it must stay far below a
// frame; a recorded picture is added after every present.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "scene/settings.h"
#include "app/commands/undo.h"
#include "paint/field_gif.h"
#include "paint/palette.h"
#include "scene/colors.h"
#include "scene/scene_file.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"
#include "tests/sim/sim_fixture.h"

namespace {

enum { SettleFrames = 2000 };

// A new scene with its 16,366 grains, run until the sand flows.
void FlowingScene()
{
    BuildMotionRules();
    ResetMotionGenerator();
    WriteBareScene();
    LayOutGrains();
    ResetColors();
    UseColorSet();
    ResetSettings();
    ResetGateSchedule();
    SeedRandom(1);
    for (int frame = 0; frame < SettleFrames; frame++)
        RunSimulationFrame(true);
}

// The scene file's bytes in memory: what every undo step copies.
void BM_SceneImage(benchmark::State &state)
{
    FlowingScene();
    static uint8_t image[SceneImageMaxSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(StoreSceneImage(image));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneImage);

// One undo step as a stroke records it, slots and all, round the whole
// history (the oldest step is dropped once fifty are kept).
void BM_UndoSnapshot(benchmark::State &state)
{
    FlowingScene();
    ResetUndoHistory();
    for (auto _ : state) {
        RecordUndoStep();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UndoSnapshot);

// Undo and redo in turn: each keeps the scene it replaces and loads one.
void BM_UndoRestore(benchmark::State &state)
{
    FlowingScene();
    ResetUndoHistory();
    RecordUndoStep();
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? UndoStep() : RedoStep());
        undo = !undo;
    }
}
BENCHMARK(BM_UndoRestore);

// One recorded picture of flowing sand (the frame's step not counted),
// with the bytes each picture adds to the file, at the window's zoom 1
// and 4.
void BM_GifPicture(benchmark::State &state)
{
    FlowingScene();
    FILE *sink = fopen("/dev/null", "wb");
    BeginFieldGif(sink, (int)state.range(0));
    AddFieldGifPicture(Field, Palette.backBufferColors, 4);
    uint64_t startBytes = FieldGif.bytes;
    for (auto _ : state) {
        state.PauseTiming();
        RunSimulationFrame(true);
        state.ResumeTiming();
        AddFieldGifPicture(Field, Palette.backBufferColors, 4);
    }
    state.counters["bytes_per_picture"] =
        (double)(FieldGif.bytes - startBytes) / (double)state.iterations();
    EndFieldGif();
    fclose(sink);
}
BENCHMARK(BM_GifPicture)->Arg(1)->Arg(4);

}  // namespace
