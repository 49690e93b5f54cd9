// Scene scripts that draw with the widest pen: the cost of a script must
// follow its size, not the pen width times the length of its lines.
// Reported as milliseconds per script and microseconds per shape.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "paint/draw.h"
#include "paint/palette.h"
#include "scene/colors.h"
#include "scene/scene_script.h"
#include "sim/field.h"

namespace {

enum { WidestPen = 1000000, FarAway = 99999 };

// A fixed sequence, so that every run draws the same lines.
unsigned NextNumber(unsigned *state)
{
    *state = *state * 1103515245u + 12345u;
    return (*state >> 8) % 100000u;
}

// Long lines between far-away points: each crosses the field somewhere,
// through its middle or past a corner, at every angle.
void WriteWideLineScript(const char *name, int lines)
{
    FILE *file = fopen(name, "w");
    if (!file)
        abort();
    fprintf(file, "PENWIDTH %d\n", WidestPen);
    unsigned state = 1;
    for (int i = 0; i < lines; i++) {
        int x1 = (int)NextNumber(&state) % 2000 - 800, y1 = -FarAway;
        int x2 = (int)NextNumber(&state) % 2000 - 800, y2 = FarAway;
        if (i % 2)
            fprintf(file, "LINE %d %d %d %d 1\n", y1, x1, y2, x2);
        else
            fprintf(file, "LINE %d %d %d %d 1\n", x1, y1, x2, y2);
    }
    fclose(file);
}

// The script runs in a folder of its own, as the program reads
// "init.txt" from the current one.
void BM_WidePenScript(benchmark::State &state)
{
    char folder[] = "/tmp/vorl-bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        abort();
    WriteWideLineScript("init.txt", (int)state.range(0));
    SetDrawOnWindow(0);
    UseColorSet();
    for (auto _ : state) {
        RunSceneScript();
        benchmark::ClobberMemory();
    }
    state.counters["us_per_line"] = benchmark::Counter(
        (double)state.iterations() * state.range(0) / 1e6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    unlink("init.txt");
    if (chdir("/") != 0 || rmdir(folder) != 0)
        abort();
}
BENCHMARK(BM_WidePenScript)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

// The hardest single shapes for the widest pen: a diagonal that passes
// the field's corner (its stroke edge crosses every row), an ellipse much
// larger than the field whose outline runs through it, and a box outline.
void BM_WidePenShape(benchmark::State &state)
{
    SetDrawOnWindow(0);
    UseColorSet();
    ColorValue wall = PaletteColor(1);
    SetPenWidth(WidestPen);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            DrawLine(-FarAway, -FarAway + 700, FarAway, FarAway + 700, wall);
            break;
        case 1:
            DrawEllipse(-3000, -200, 300, 3000, DrawOutline, wall);
            break;
        default:
            DrawBox(-300, -300, 700, 700, DrawOutline, wall);
            break;
        }
        benchmark::ClobberMemory();
    }
    SetPenWidth(0);
}
BENCHMARK(BM_WidePenShape)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
