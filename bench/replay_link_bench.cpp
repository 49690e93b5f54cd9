// The lengths of replay links for scripted drawing sessions from a fresh
// start at "Normal": one minute, and ten minutes with 60 strokes and 20
// undos and redos. Reported as counters: the replay's bytes, the link's
// characters (the fragment alone; a page's address adds its own length)
// and the compression ratio (replay bytes per compressed byte).
#include <benchmark/benchmark.h>
#include "bench/fresh_start.h"
#include <cstdio>
#include <cstdlib>
#include "app/start/app_main.h"
#include "app/commands/menu_ids.h"
#include "app/commands/undo.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link.h"
#include "display/headless/headless.h"
#include "display/messages.h"
#include "paint/draw.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/settings.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

namespace {

enum {
    MinuteFrames = 60000 / 36,  // "Normal" runs a frame every 36 ms
    MovesPerFrame = 2,          // a mouse reports about 60 moves a second
    StrokeFrames = 30           // a stroke of about a second
};

struct SessionScript {
    int minutes;
    int strokes;  // spread evenly over the session
    int undos;    // each an undo, every other one followed by its redo
};

// A player drawing curves with both buttons, now and then choosing a
// pen, a sand kind, undoing and redoing; the journal records it all.
void RunSession(const SessionScript &script, uint32_t seed)
{
    BenchFreshStart();
    StartReplayJournal(0);
    int frames = script.minutes * MinuteFrames;
    int strokeEvery = frames / script.strokes;
    int undoEvery = script.undos ? frames / script.undos : 0;
    int undosDone = 0;
    int x = 60, y = 200;
    for (int frame = 0; frame < frames; frame++) {
        int stroke = frame / strokeEvery, within = frame % strokeEvery;
        uint32_t button = stroke % 3 == 2 ? MK_RBUTTON : MK_LBUTTON;
        if (within == 0) {
            seed = seed * 1103515245u + 12345u;
            x = 20 + (int)(seed >> 16) % 280;
            y = 60 + (int)(seed >> 8) % 300;
            if (stroke % 5 == 4)
                SendWindowMessage(WM_SYSCOMMAND, CmdPenBase + stroke % PenItemCount, 0);
            if (stroke % 7 == 6)
                SendWindowMessage(WM_SYSCOMMAND, CmdSand1Base + stroke % SandItemCount, 0);
            SendWindowMessage(button == MK_LBUTTON ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, button, MakePointParam(x, y));
        } else if (within < StrokeFrames) {
            // A hand's curve: steps of one to three cells, never the same
            // twice in a row for long.
            for (int m = 0; m < MovesPerFrame; m++) {
                seed = seed * 1103515245u + 12345u;
                x += 1 + (int)(seed >> 16) % 3;
                y += (int)(seed >> 20) % 3 - 1;
                SendWindowMessage(WM_MOUSEMOVE, button, MakePointParam(x, y));
            }
        } else if (within == StrokeFrames) {
            SendWindowMessage(button == MK_LBUTTON ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakePointParam(x, y));
        }
        if (undoEvery && frame % undoEvery == undoEvery / 2 && undosDone < script.undos) {
            SendWindowMessage(WM_SYSCOMMAND, CmdUndo, 0);
            if (undosDone % 2 == 0)
                SendWindowMessage(WM_SYSCOMMAND, CmdRedo, 0);
            undosDone++;
        }
        RunSimulationFrame(true);
        CountJournalFrame();
    }
}

void ReportLink(benchmark::State &state, const SessionScript &script)
{
    size_t replayBytes = 0, linkChars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunSession(script, 1);
        state.ResumeTiming();
        char *bytes = nullptr, *link = nullptr;
        FILE *replay = open_memstream(&bytes, &replayBytes);
        bool made = WriteJournalReplay(replay);
        fclose(replay);
        FILE *text = open_memstream(&link, &linkChars);
        made = WriteReplayLink((const uint8_t *)bytes, replayBytes, nullptr, text) && made;
        fclose(text);
        free(bytes);
        free(link);
        ResetReplayJournal();
        if (!made) {
            state.SkipWithError("no link made");
            return;
        }
    }
    size_t compressed = (linkChars - ReplayLinkMarkSize) * 3 / 4;
    state.counters["replay_bytes"] = (double)replayBytes;
    state.counters["link_chars"] = (double)linkChars;
    state.counters["ratio"] = compressed ? (double)replayBytes / (double)compressed : 0.0;
}

void BM_LinkOfOneMinute(benchmark::State &state)
{
    ReportLink(state, SessionScript{1, 12, 2});
}
BENCHMARK(BM_LinkOfOneMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinkOfTenMinutes(benchmark::State &state)
{
    ReportLink(state, SessionScript{10, 60, 20});
}
BENCHMARK(BM_LinkOfTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
