// Playing a replay against running the same frames plainly: a replay's
// frames cost the step and the gate plus its inputs, and should run at
// least 0.9 times as many frames per second ("fps").
#include <benchmark/benchmark.h>
#include "bench/fresh_start.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "app/start/app_main.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"
#include "app/commands/undo.h"
#include "display/headless/headless.h"
#include "display/messages.h"
#include "paint/draw.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

namespace {

enum { SessionFrames = 3000, StrokeEvery = 40, StrokeMoves = 30 };

const char ReplayName[] = "/tmp/vorl_replay_bench.vorlreplay";
uint8_t StartImage[SceneImageMaxSize];
size_t StartLength;

// A session of strokes while the sand runs, recorded by the journal.
bool RecordSession()
{
    BenchFreshStart();
    StartLength = StoreSceneImage(StartImage);
    StartReplayJournal(0);
    for (int frame = 0; frame < SessionFrames; frame++) {
        if (frame % StrokeEvery == 0) {
            int y = 80 + (frame / StrokeEvery) % 300;
            SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(20, y));
            for (int i = 0; i < StrokeMoves; i++)
                SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(20 + 3 * i, y));
            SendWindowMessage(WM_LBUTTONUP, 0, 0);
        }
        RunSimulationFrame(true);
        CountJournalFrame();
    }
    FILE *file = fopen(ReplayName, "wb");
    bool written = file && WriteJournalReplay(file);
    if (file)
        fclose(file);
    ResetReplayJournal();
    return written && LoadReplayFile(ReplayName);
}

double ThreadCpuNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

void ReportFps(benchmark::State &state, double ns, double frames)
{
    state.counters["fps"] = frames * 1e9 / ns;
}

// The frames alone, from the session's start scene, as vorl-sim --frames.
void BM_PlainFrames(benchmark::State &state)
{
    if (!RecordSession()) {
        state.SkipWithError("no replay recorded");
        return;
    }
    double ns = 0;
    for (auto _ : state) {
        LoadSceneImage(StartImage, StartLength);
        SeedRandom(1);
        ResetGateSchedule();
        double start = ThreadCpuNs();
        for (int frame = 0; frame < SessionFrames; frame++)
            RunSimulationFrame(true);
        ns += ThreadCpuNs() - start;
    }
    ReportFps(state, ns, (double)state.iterations() * SessionFrames);
}
BENCHMARK(BM_PlainFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same frames played from the replay, with its strokes, as
// vorl-sim --replay.
void BM_ReplayFrames(benchmark::State &state)
{
    if (!RecordSession()) {
        state.SkipWithError("no replay recorded");
        return;
    }
    double ns = 0, frames = 0;
    for (auto _ : state) {
        double start = ThreadCpuNs();
        BeginReplay();
        frames += (double)PlayReplayToEnd(nullptr);
        ns += ThreadCpuNs() - start;
    }
    unlink(ReplayName);
    ReportFps(state, ns, frames);
}
BENCHMARK(BM_ReplayFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
