// Playing a replay against running the same frames plainly: a replay's
// frames cost the step and the gate plus its inputs, and should run at
// least 0.9 times as many frames per second ("fps"). The sizes of a long
// session's replay and of a short one from a fresh start, and the check
// of the largest legal replay (under 1 s).
#include <benchmark/benchmark.h>
#include "bench/fresh_start.h"
#include <cstdio>
#include <string>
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
#include "app/commands/menu_ids.h"
#include "tests/app/replay_craft.h"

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


// A scripted session through the handlers: strokes and undos and redos
// among frames at "Normal", recorded by the journal from a history of
// historyStrokes strokes.
size_t ScriptedSessionBytes(int historyStrokes, int frames, int strokes, int undos, size_t *everyStep)
{
    BenchFreshStart();
    for (int i = 0; i < historyStrokes; i++) {
        SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(30, 60 + 5 * i));
        for (int x = 30; x < 120; x += 3)
            SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(x, 60 + 5 * i));
        SendWindowMessage(WM_LBUTTONUP, 0, 0);
    }
    static uint8_t full[ReplayStartMaxBytes];
    ByteSink fullSink = {full, sizeof full, 0, false};
    StoreReplayStart(fullSink, 0, nullptr, nullptr);
    StartReplayJournal(0);
    int strokeEvery = frames / (strokes + 1), undoEvery = frames / (undos + 1);
    for (int frame = 0; frame < frames; frame++) {
        if (frame % strokeEvery == strokeEvery - 1) {
            int y = 40 + (frame / strokeEvery * 7) % 300;
            SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(150, y));
            for (int i = 0; i < StrokeMoves; i++)
                SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(150 + 4 * i, y + i / 3));
            SendWindowMessage(WM_LBUTTONUP, 0, 0);
        }
        if (frame % undoEvery == undoEvery - 1)
            SendWindowMessage(WM_SYSCOMMAND, (frame / undoEvery) % 2 ? CmdRedo : CmdUndo, 0);
        RunSimulationFrame(true);
        CountJournalFrame();
    }
    static uint8_t bytes[ReplayFileMaxBytes];
    size_t length = WriteJournalReplayBytes(bytes, sizeof bytes);
    ResetReplayJournal();
    uint32_t startLength = 0;
    for (int i = 0; i < 4; i++)
        startLength |= (uint32_t)bytes[ReplayMagicSize + 4 + i] << (8 * i);
    *everyStep = length - startLength + fullSink.used;
    return length;
}

// A 10-minute session at "Normal" (16,667 frames) with 60 strokes and 20
// undos and redos, from a full history of 50 steps: "bytes" is the
// replay, "every step" what it would be keeping every step's scene.
void BM_LongSessionReplaySize(benchmark::State &state)
{
    size_t length = 0, everyStep = 0;
    for (auto _ : state)
        length = ScriptedSessionBytes(UndoSteps, 10 * 60 * 1000 / 36, 60, 20, &everyStep);
    state.counters["bytes"] = (double)length;
    state.counters["every step"] = (double)everyStep;
}
BENCHMARK(BM_LongSessionReplaySize)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 1-minute session at "Normal" from a fresh start, with 6 strokes.
void BM_ShortFreshReplaySize(benchmark::State &state)
{
    size_t length = 0, everyStep = 0;
    for (auto _ : state)
        length = ScriptedSessionBytes(0, 60 * 1000 / 36, 6, 0, &everyStep);
    state.counters["bytes"] = (double)length;
}
BENCHMARK(BM_ShortFreshReplaySize)->Unit(benchmark::kMillisecond)->Iterations(1);

const char WorstName[] = "/tmp/vorl_worst.vorlreplay";

// The largest legal replay to check: a start of a busy scene with a full
// history, as many scene inputs as the limits allow, then moves the length
// of the reach up to the limit of the inputs, and an end at the last
// frame. Written to
// WorstName, for vorl-sim --replay to play.
std::vector<uint8_t> WorstReplay()
{
    BenchFreshStart();
    // The scene inputs: a fresh scene packs small, so that all of them
    // fit, and each still unpacks to a whole scene to check.
    static uint8_t image[SceneImageMaxSize];
    size_t imageLength = StoreSceneImage(image);
    Settings.speed = 2;
    for (int frame = 0; frame < 600; frame++)
        RunSimulationFrame(true);
    for (int i = 0; i < UndoSteps; i++) {
        SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(10 + i, 300));
        SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(20 + i, 310));
        SendWindowMessage(WM_LBUTTONUP, 0, 0);
    }
    std::vector<ReplayInput> inputs;
    ReplayInput clear = Input(InputClear);
    clear.image = image;
    clear.imageLength = imageLength;
    static uint8_t one[ReplayInputLargest];
    ByteSink oneSink = {one, sizeof one, 0, false};
    ReplayCursor cursor = {0, 0, 0, 0, false};
    PutReplayInput(oneSink, cursor, clear);
    size_t used = 0;
    for (int i = 0; i < ReplaySceneInputsMax && used + 2 * oneSink.used < ReplayInputMaxBytes; i++)
        inputs.push_back(clear), used += oneSink.used;
    inputs.push_back(Input(InputLeftDown));
    // Each move sweeps the whole reach: 7 bytes each.
    for (size_t i = 0; used + 64 < ReplayInputMaxBytes - 16 * 1024; i++, used += 7)
        inputs.push_back(i % 2 ? Move(PointMinX, PointMinY) : Move(PointMaxX, PointMaxY));
    std::vector<uint8_t> bytes = CraftReplay(inputs, ReplayFramesMax, 0);
    FILE *file = fopen(WorstName, "wb");
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return bytes;
}

void BM_CheckLargestReplay(benchmark::State &state)
{
    std::vector<uint8_t> bytes = WorstReplay();
    ReplayFileRecord info;
    bool checked = false;
    for (auto _ : state)
        checked = CheckReplay(bytes.data(), bytes.size(), info);
    if (!checked)
        state.SkipWithError(ReplayFailureReason());
    state.counters["bytes"] = (double)bytes.size();
    state.counters["inputs"] = (double)info.inputCount;
    state.counters["scenes"] = (double)info.sceneInputs;
}
BENCHMARK(BM_CheckLargestReplay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The costliest recipe a replay can carry: ellipses that walk some 131,000
// steps each to draw nothing on the field, 2,520 of them (a recipe's whole
// script), at the start and in 200 "Clear"s. Refused within the replay's
// drawing steps; its processor time is the bound to keep under 2 s.
// Written to CostlyName, for vorl-sim --replay to refuse.
const char CostlyName[] = "/tmp/vorl_costly.vorlreplay";

void BM_CheckCostlyRecipes(benchmark::State &state)
{
    BenchFreshStart();
    std::string script;
    for (int i = 0; i < 2520; i++)
        script += "ELLIPSE 0 0 65536 65536 1\n";
    std::vector<uint8_t> bytes = CraftScriptReplay(script, ReplaySceneInputsMax);
    if (FILE *file = fopen(CostlyName, "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    ReplayFileRecord info;
    bool checked = true;
    for (auto _ : state)
        checked = CheckReplay(bytes.data(), bytes.size(), info);
    if (checked)
        state.SkipWithError("the costly recipes were not refused");
    state.counters["bytes"] = (double)bytes.size();
}
BENCHMARK(BM_CheckCostlyRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
