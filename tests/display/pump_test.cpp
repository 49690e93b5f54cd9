#include <cstdio>
#include "display_fixture.h"

namespace {

// When each WM_COMMAND was dispatched, by the fake clock.
struct DispatchLog {
    int count;
    uint32_t ticks[8];
};
DispatchLog Seen;

int32_t RecordCommand(WindowHandle, uint32_t, uint32_t, int32_t)
{
    if (Seen.count < 8)
        Seen.ticks[Seen.count] = Headless.ticks;
    Seen.count++;
    return 0;
}

class Pacing : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Seen = DispatchLog();
        RegisterMessageHandler(WM_COMMAND, RecordCommand);
    }
    // Ends a wait at tick, as the previous frame would have.
    void PreviousWaitEndsAt(uint32_t tick)
    {
        Headless.ticks = tick;
        WaitMs(0);
    }
};

TEST_F(Pacing, ZeroWaitReturnsAtOnceWithoutDispatchingAndSetsBothTicks)
{
    Headless.ticks = 1234;
    PostWindowMessage(WM_COMMAND, 0, 0);
    WaitMs(0);
    EXPECT_EQ(Seen.count, 0);
    EXPECT_EQ(Headless.ticks, 1234u);
    EXPECT_EQ(Headless.waitCount, 0);
    EXPECT_EQ(Pump.pumpTick, 1234u);
    EXPECT_EQ(Pump.frameTick, 1234u);
}

TEST_F(Pacing, NegativeWaitRunsFromTheEndOfThePreviousWait)
{
    const struct {
        uint32_t previousEnd;
        uint32_t callAt;
        int32_t n;
        uint32_t endsAt;
    } cases[] = {
        {1000, 1020, -50, 1050},            // 20 ms after: waits the other 30
        {1000, 1070, -50, 1070},            // 70 ms after: late, not made up
        {1000, 1050, -50, 1050},            // exactly on time
        {0xFFFFFFF0u, 4, -50, 34},          // across the wrap of the tick count
        {1000, 5000, 30, 5030},             // n > 0 counts from the call
        {1000, 1010, 0, 1010},
    };
    for (const auto &c : cases) {
        PreviousWaitEndsAt(c.previousEnd);
        Headless.ticks = c.callAt;
        WaitMs(c.n);
        EXPECT_EQ(Headless.ticks, c.endsAt) << c.previousEnd << " " << c.callAt << " " << c.n;
        EXPECT_EQ(Pump.frameTick, c.endsAt);
        EXPECT_EQ(Pump.pumpTick, c.endsAt);
    }
}

TEST_F(Pacing, TheFirstNegativeWaitMeasuresFromZero)
{
    Headless.ticks = 5000000;
    WaitMs(-120);
    EXPECT_EQ(Headless.ticks, 5000000u);
    EXPECT_EQ(Headless.waitCount, 0);
}

TEST_F(Pacing, AWaitSleepsInsteadOfSpinningAndDispatchesArrivalsAtOnce)
{
    PreviousWaitEndsAt(1000);
    Headless.ticks = 1020;
    PostWindowMessage(WM_COMMAND, 0, 0);
    HeadlessPostAt(1031, WM_COMMAND, 0, 0);
    HeadlessPostAt(1044, WM_COMMAND, 0, 0);
    HeadlessPostAt(1090, WM_COMMAND, 0, 0);  // after the wait
    WaitMs(-50);
    EXPECT_EQ(Headless.ticks, 1050u);
    ASSERT_EQ(Seen.count, 3);
    EXPECT_EQ(Seen.ticks[0], 1020u);
    EXPECT_EQ(Seen.ticks[1], 1031u);
    EXPECT_EQ(Seen.ticks[2], 1044u);
    EXPECT_EQ(Headless.waitCount, 3);  // one sleep per arrival, one to the end
    EXPECT_EQ(Headless.waitedMs, 30u);
}

TEST_F(Pacing, ALateWaitDispatchesNothing)
{
    PreviousWaitEndsAt(1000);
    Headless.ticks = 1070;
    PostWindowMessage(WM_COMMAND, 0, 0);
    WaitMs(-50);
    EXPECT_EQ(Seen.count, 0);
    PumpEvents();
    EXPECT_EQ(Seen.count, 1);
}

TEST_F(Pacing, PumpingDoesNotMoveTheFrameTick)
{
    PreviousWaitEndsAt(1000);
    Headless.ticks = 9000;  // a long stop, pumping only
    PumpEvents();
    WaitForEvents(250);
    EXPECT_EQ(Pump.pumpTick, 9250u);
    EXPECT_EQ(Pump.frameTick, 1000u);
    WaitMs(-50);
    EXPECT_EQ(Headless.ticks, 9250u);
}

TEST_F(Pacing, WaitForEventsReturnsWithTheFirstArrival)
{
    Headless.ticks = 100;
    HeadlessPostAt(160, WM_COMMAND, 0, 0);
    WaitForEvents(250);
    EXPECT_EQ(Headless.ticks, 160u);
    EXPECT_EQ(Seen.count, 1);
}

TEST_F(Pacing, PumpDispatchesEverythingPendingAndReturns)
{
    for (int i = 0; i < 5; i++)
        PostWindowMessage(WM_COMMAND, 0, 0);
    HeadlessPostAt(0, WM_COMMAND, 0, 0);
    HeadlessPostAt(10, WM_COMMAND, 0, 0);  // not yet due
    PumpEvents();
    EXPECT_EQ(Seen.count, 6);
    EXPECT_EQ(Headless.ticks, 0u);
    EXPECT_EQ(Headless.waitCount, 0);
}

TEST_F(Pacing, AFullMessageRingRefusesAndCounts)
{
    int accepted = 0;
    for (int i = 0; i < 300; i++)
        accepted += PostWindowMessage(WM_COMMAND, 0, 0) ? 1 : 0;
    EXPECT_EQ(accepted, 256);
    EXPECT_EQ(Pump.droppedMessages, 44);
    PumpEvents();
    EXPECT_EQ(Seen.count, 256);
    EXPECT_TRUE(PostWindowMessage(WM_COMMAND, 0, 0));
}

// What the handler of the message numbered Watched saw of it and of the
// one posted after it.
struct DispatchedSeen {
    uint32_t watched;
    int selfInside;
    int nextInside;
};
DispatchedSeen Inside;

int32_t LookAtDispatched(WindowHandle, uint32_t, uint32_t, int32_t)
{
    Inside.selfInside = MessageDispatched(Inside.watched);
    Inside.nextInside = MessageDispatched(Inside.watched + 1);
    return 0;
}

// A page is told what became of a drop or a link only once its message
// went through its handler: not while it waits in the ring (where a turn
// to the page between two looks at its events found it), not during its
// handler, and a later message never counts as an earlier one, even
// where the counts wrap.
TEST_F(Pacing, AMessageCountsAsDispatchedOnlyOnceItsHandlerIsDone)
{
    RegisterMessageHandler(WM_PASTE, LookAtDispatched);
    for (uint32_t start : {0u, 0xFFFFFFFEu}) {
        Pump.posted = Pump.dispatched = start;
        ASSERT_TRUE(PostWindowMessage(WM_PASTE, 0, 0));
        Inside = DispatchedSeen{Pump.posted, -1, -1};
        ASSERT_TRUE(PostWindowMessage(WM_COMMAND, 0, 0));
        uint32_t next = Pump.posted;
        EXPECT_FALSE(MessageDispatched(Inside.watched)) << start;
        EXPECT_FALSE(MessageDispatched(next)) << start;
        PumpEvents();
        EXPECT_EQ(Inside.selfInside, 0) << start;
        EXPECT_EQ(Inside.nextInside, 0) << start;
        EXPECT_TRUE(MessageDispatched(Inside.watched)) << start;
        EXPECT_TRUE(MessageDispatched(next)) << start;
    }
}

using PacingDeathTest = Pacing;

int32_t ReportCommand(WindowHandle, uint32_t, uint32_t wParam, int32_t)
{
    fprintf(stderr, "command %u\n", wParam);
    return 0;
}

TEST_F(PacingDeathTest, TheQuitMessageEndsTheProgramWithItsCodeAfterPendingMessages)
{
    EXPECT_EXIT(
        {
            RegisterMessageHandler(WM_COMMAND, ReportCommand);
            PostWindowMessage(WM_COMMAND, 1, 0);
            PostQuitMessage(0);
            PostWindowMessage(WM_COMMAND, 2, 0);
            PumpEvents();
            fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0), "command 1\ncommand 2\n$");
}

TEST_F(PacingDeathTest, ClosingDuringAWaitEndsTheProgramThere)
{
    EXPECT_EXIT(
        {
            RegisterMessageHandler(WM_COMMAND, ReportCommand);
            PreviousWaitEndsAt(1000);
            HeadlessPostAt(1010, WM_CLOSE, 0, 0);
            HeadlessPostAt(1010, WM_COMMAND, 3, 0);  // for a window that is gone
            WaitMs(-50);
            fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(PacingDeathTest, TheExitCodeIsTheQuitMessages)
{
    EXPECT_EXIT(
        {
            PostQuitMessage(3);
            WaitForEvents(10);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
