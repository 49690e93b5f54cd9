// The lengths of build links: a scene played for a while, saved and
// loaded again (as every session after the first starts), then 20 or 100
// strokes of both buttons drawn over further play; and the same 20
// strokes over a background picture, whose shades the link carries.
// Reported as counters: the link's characters (the fragment alone) and
// its compressed bytes.
#include <benchmark/benchmark.h>
#include "bench/fresh_start.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "app/commands/menu_ids.h"
#include "app/cycle/frames.h"
#include "scene/build_link.h"
#include "scene/scene_file.h"

namespace {

enum {
    PlayedFrames = 3000,  // the sand all over the field, the gate open and shut
    StrokeFrames = 30,    // a stroke of about a second
    MovesPerFrame = 2,
    FramesBetween = 20
};

uint8_t Image[SceneImageMaxSize];

// bg.raw and bg.pal in a folder of their own, for the picture's scene.
std::string PictureFolder()
{
    char folder[] = "/tmp/vorl-bench-XXXXXX";
    if (!mkdtemp(folder))
        return "";
    std::string raw(FieldCells, 0);
    for (int i = 0; i < FieldCells; i++) {
        int x = i % FieldWidth, y = i / FieldWidth;
        raw[i] = (char)((x / 12 + y / 9 + (x * y) % 7) % 32);  // bands and a grain of noise
    }
    std::string pal = "\n\n\n";
    for (int s = 0; s < 32; s++)
        pal += std::to_string(s * 8) + " " + std::to_string(255 - s * 8) + " 90\n";
    FILE *file = fopen((std::string(folder) + "/bg.raw").c_str(), "wb");
    fwrite(raw.data(), 1, raw.size(), file);
    fclose(file);
    file = fopen((std::string(folder) + "/bg.pal").c_str(), "wb");
    fputs(pal.c_str(), file);
    fclose(file);
    return folder;
}

// Curves of a hand with both buttons, the sand running all the while.
void DrawStrokes(int strokes, uint32_t seed)
{
    for (int stroke = 0; stroke < strokes; stroke++) {
        uint32_t button = stroke % 3 == 2 ? MK_RBUTTON : MK_LBUTTON;
        seed = seed * 1103515245u + 12345u;
        int x = 20 + (int)(seed >> 16) % 250, y = 70 + (int)(seed >> 8) % 300;
        SendWindowMessage(button == MK_LBUTTON ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, button, MakePointParam(x, y));
        for (int frame = 0; frame < StrokeFrames; frame++) {
            for (int m = 0; m < MovesPerFrame; m++) {
                seed = seed * 1103515245u + 12345u;
                x += 1 + (int)(seed >> 16) % 3;
                y += (int)(seed >> 20) % 3 - 1;
                SendWindowMessage(WM_MOUSEMOVE, button, MakePointParam(x, y));
            }
            RunSimulationFrame(true);
        }
        SendWindowMessage(button == MK_LBUTTON ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakePointParam(x, y));
        for (int frame = 0; frame < FramesBetween; frame++)
            RunSimulationFrame(true);
    }
}

void ReportBuildLink(benchmark::State &state, int strokes, bool picture)
{
    std::string folder = picture ? PictureFolder() : "";
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || (picture && (folder.empty() || chdir(folder.c_str()) != 0))) {
        state.SkipWithError("no folder for the picture");
        return;
    }
    size_t linkChars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchFreshStart();
        for (int frame = 0; frame < PlayedFrames; frame++)
            RunSimulationFrame(true);
        size_t length = StoreSceneImage(Image);
        LoadSceneImage(Image, length);
        DrawStrokes(strokes, 7);
        length = StoreSceneImage(Image);
        state.ResumeTiming();
        char *link = nullptr;
        FILE *text = open_memstream(&link, &linkChars);
        bool made = WriteBuildLink(Image, length, nullptr, text);
        fclose(text);
        free(link);
        if (!made) {
            state.SkipWithError("no link made");
            break;
        }
    }
    if (picture) {
        remove((folder + "/bg.raw").c_str());
        remove((folder + "/bg.pal").c_str());
        if (chdir(previous) != 0 || rmdir(folder.c_str()) != 0)
            state.SkipWithError("the picture's folder stays");
    }
    state.counters["link_chars"] = (double)linkChars;
    state.counters["compressed_bytes"] = (double)((linkChars - BuildLinkMarkSize) * 3 / 4);
}

void BM_BuildLinkOf20Strokes(benchmark::State &state)
{
    ReportBuildLink(state, 20, false);
}
BENCHMARK(BM_BuildLinkOf20Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildLinkOf100Strokes(benchmark::State &state)
{
    ReportBuildLink(state, 100, false);
}
BENCHMARK(BM_BuildLinkOf100Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildLinkOfAPicture(benchmark::State &state)
{
    ReportBuildLink(state, 20, true);
}
BENCHMARK(BM_BuildLinkOfAPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
