#include <cstdio>
#include <string>
#include "scene/settings.h"
#include "paint/draw.h"
#include "tests/app/app_fixture.h"
#include "app/cycle/frames.h"
#include "app/start/frame_cycle.h"
#include "app/cycle/gate.h"

namespace {

// Prints where in the cycle a message was dispatched: the gate's frame
// counter tells how many steps ran, the blit count how many presents.
void Report(const char *where)
{
    fprintf(stderr, "%s %d %d %u\n", where, GateSchedule.frameCounter, Headless.blitCount, Headless.ticks);
}

int32_t ReportCommand(WindowHandle, uint32_t, uint32_t wParam, int32_t)
{
    Report(wParam == 1 ? "pump" : "wait");
    return 0;
}

int32_t ReportDestroy(WindowHandle, uint32_t, uint32_t, int32_t)
{
    Report("destroy");
    return 0;
}

int32_t StartRunning(WindowHandle, uint32_t, uint32_t, int32_t)
{
    fprintf(stderr, "start %d %d\n", Headless.blitCount, Headless.waitCount);
    Settings.speed = 1;
    return 0;
}

// The cycle's counts start where a fresh run's start: RunFrames resets the
// gate, AppTest what else the cycle reads (a replay left pending would take
// the frames).
class Frames : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SysShowWindow();
        SysUpdateWindow();  // the first paint, out of the way
        Headless.blitCount = 0;
        RegisterMessageHandler(WM_COMMAND, ReportCommand);
        RegisterMessageHandler(WM_DESTROY, ReportDestroy);
        Headless.ticks = 1000;
    }
};
using FramesDeathTest = Frames;

// Frame 1 ends at once (its wait measures from a frame tick of 0); each
// later frame ends 50 ms after the one before. Messages come between the
// step and the present, or in the wait after the present.
TEST_F(FramesDeathTest, EachFrameStepsPumpsPresentsAndWaits)
{
    EXPECT_EXIT(
        {
            Settings.speed = 1;
            PostWindowMessage(WM_COMMAND, 1, 0);
            HeadlessPostAt(1020, WM_COMMAND, 2, 0);
            HeadlessPostAt(1120, WM_CLOSE, 0, 0);
            RunFrames();
        },
        ::testing::ExitedWithCode(0),
        "^pump 1751 0 1000\nwait 1752 2 1020\ndestroy 1754 4 1120\n$");
}

// Each speed the menu or a scene file can set paces the frames by its
// delay, counted from one frame's start to the next. A close request
// delay x (delay + 1.5) ms on finds a number of frames presented that a
// delay one millisecond off changes. ("Stop" holds and "No wait" never
// waits, so neither lets the headless clock run.)
TEST_F(FramesDeathTest, EachSpeedPacesTheFrames)
{
    const struct { int speed, delay; } speeds[] = {
        { 1, 50 }, { 2, 36 }, { 3, 17 }, { 5, 10 }, { 6, 60 }, { 7, 80 }, { 8, 100 }, { 9, 120 },
    };
    for (const auto &s : speeds) {
        // Frame 1 ends at once, frame k (k > 1) at tick 1000 + (k - 1) delay;
        // the close comes in the wait of the frame whose end lies past it
        // (no frame ends on the close's tick: the span is no multiple).
        int span = s.delay * (s.delay + 1) + s.delay / 2;
        int closeTick = 1000 + span;
        int frames = 2 + span / s.delay;
        std::string presented = "^destroy [0-9]+ " + std::to_string(frames) + " " + std::to_string(closeTick) + "\n$";
        EXPECT_EXIT(
            {
                Settings.speed = (int16_t)s.speed;
                SetDrawOnWindow(0);  // the gate's openings then ask for no extra paint
                HeadlessPostAt((uint32_t)closeTick, WM_CLOSE, 0, 0);
                RunFrames();
            },
            ::testing::ExitedWithCode(0), presented)
            << "speed " << s.speed;
    }
}

// "Stop" holds after the present, sleeping until an event comes instead
// of spinning; no step and no present happen meanwhile.
TEST_F(FramesDeathTest, StopHoldsByWaitingForEvents)
{
    EXPECT_EXIT(
        {
            Settings.speed = 0;
            RegisterMessageHandler(WM_KEYDOWN, StartRunning);
            HeadlessPostAt(2000, WM_KEYDOWN, 0, 0);
            HeadlessPostAt(2000, WM_CLOSE, 0, 0);
            RunFrames();
        },
        ::testing::ExitedWithCode(0), "^start 1 4\ndestroy 1751 1 2000\n$");
}

}  // namespace
