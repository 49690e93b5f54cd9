// vorl_window_probe: the real window with a known picture, for the tests
// and benchmarks in a real X server. It replaces the application's
// start-up with its own AppMain.
//
//   vorl_window_probe [--zoom Z]        shows the pattern and pumps until closed
//   vorl_window_probe --bench-present N times N presents at each zoom 1-8,
//                                       prints microseconds per present
//   vorl_window_probe --cycle S SECONDS runs the frame cycle of a new scene at
//                                       speed S and prints frames per second
//                                       and the processor time used
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "app/start/win_main.h"
#include "app/start/app_main.h"
#include "scene/settings.h"
#include "display/messages.h"
#include "paint/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "paint/draw.h"
#include "display/zoom.h"
#include "sim/field.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

// The pattern: 16 x 16 cell squares in eight colours; the test script
// computes the same.
static const ColorValue ProbeColors[] = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
enum { ProbeColorCount = 8, ProbeSquare = 16 };

static void ShowPattern()
{
    BeginPalette();
    for (ColorValue c : ProbeColors)
        AddPaletteColor(c);
    FinishPalette();
    for (int y = 0; y < FieldHeight; y++)
        for (int x = 0; x < FieldWidth; x++)
            Field[CellOffset(x, y)] = (Cell)((x / ProbeSquare + y / ProbeSquare) % ProbeColorCount);
}

// Reports what arrives, so that the script can check the event mapping.
// The left button captures the mouse while it is down, as the pen does.
static int32_t ReportMessage(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    printf("message %u %u %d %d\n", message, wParam, PointParamX(lParam), PointParamY(lParam));
    fflush(stdout);
    if (message == WM_LBUTTONDOWN)
        SysCaptureMouse();
    if (message == WM_LBUTTONUP)
        SysReleaseMouse();
    return message == WM_SYSCOMMAND ? DefaultWindowProc(window, message, wParam, lParam) : 0;
}

static double Seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static double ProcessorSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// The server gets a moment to take each new window size before timing.
static void SettleWindow()
{
    for (int i = 0; i < 10; i++) {
        PumpEvents();
        WaitMs(10);
    }
}

static void BenchPresent(int count)
{
    ShowPattern();
    for (int zoom = ZoomMin; zoom <= ZoomMax; zoom++) {
        SetWindowZoom(zoom);
        SettleWindow();
        PresentSurface();
        double start = Seconds();
        for (int i = 0; i < count; i++)
            PresentSurface();
        double spent = Seconds() - start;
        printf("present at zoom %d (%d x %d pixels): %.1f us per frame over %d frames\n", zoom,
               FieldWidth * zoom, FieldHeight * zoom, spent / count * 1e6, count);
    }
    exit(0);
}

// A new scene's load without its script: the border, the reservoir floor
// and every grain in the reservoir.
static void LayOutBenchScene()
{
    ShowPattern();
    memset(Field, 0, sizeof Field);
    DrawBox(0, 0, FieldWidth, FieldHeight, DrawOutline, PaletteColor(KindWall));
    DrawLine(0, ReservoirFloorRow, FieldWidth - 1, ReservoirFloorRow, PaletteColor(KindWall));
    LayOutGrains();
    for (int i = 0; i < ParticleList.count; i++)
        Field[ParticleList.entries[i]] = (Cell)(i % 2 ? KindSand1A : KindSand2A);
}

// The frame cycle as RunFrames runs it, counted and ended after a while.
static void BenchCycle(int speed, double seconds)
{
    BuildMotionRules();
    SeedRandom((unsigned)time(nullptr));
    LayOutBenchScene();
    ResetSettings();
    Settings.speed = (int16_t)speed;
    ResetGateSchedule();
    double start = Seconds(), cpuStart = ProcessorSeconds();
    long frames = 0;
    while (Seconds() - start < seconds) {
        RunSimulationFrame(true);
        PumpEvents();
        PresentSurface();
        frames++;
        while (Settings.speed == 0 && Seconds() - start < seconds)
            WaitForEvents(250);
        WaitMs(-FrameDelay(Settings.speed));
    }
    double spent = Seconds() - start, cpu = ProcessorSeconds() - cpuStart;
    printf("speed %d: %.0f frames per second, %.1f%% of one core\n", speed, frames / spent, 100 * cpu / spent);
    exit(0);
}

void AppMain()
{
    if (ProgramArgCount >= 3 && strcmp(ProgramArgs[1], "--zoom") == 0)
        SetWindowZoom(atoi(ProgramArgs[2]));
    SysAcceptDrops(true);
    SysShowWindow();
    SysUpdateWindow();
    if (ProgramArgCount >= 3 && strcmp(ProgramArgs[1], "--bench-present") == 0)
        BenchPresent(atoi(ProgramArgs[2]));
    if (ProgramArgCount >= 4 && strcmp(ProgramArgs[1], "--cycle") == 0)
        BenchCycle(atoi(ProgramArgs[2]), atof(ProgramArgs[3]));
    const uint32_t reported[] = {WM_SYSCOMMAND, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                 WM_RBUTTONUP, WM_MOUSEMOVE, WM_DROPFILES, WM_CHAR, WM_SIZE, WM_KEYDOWN};
    for (uint32_t message : reported)
        RegisterMessageHandler(message, ReportMessage);
    ShowPattern();
    PresentSurface();
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        PumpEvents();
        PresentSurface();
        WaitMs(-20);
    }
}

int main(int argc, char **argv)
{
    return WinMain(argc, argv);
}
