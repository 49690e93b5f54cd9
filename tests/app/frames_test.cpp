#include <cstdio>
#include "scene/settings.h"
#include "tests/display/display_fixture.h"
#include "app/frames.h"
#include "app/gate.h"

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

class Frames : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        ResetSettings();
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
