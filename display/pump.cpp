// The message ring between the backend and the frame cycle, the quit
// message, the pump and the timed wait. The backend posts what the window
// system reports; only PumpEvents, WaitMs and WaitForEvents dispatch.
#include "display/messages.h"
#include "display/end_request.h"
#include "display/palette_messages.h"
#include "display/platform.h"
#include "display/window.h"
#include "paint/draw.h"

enum { MessageRingSize = 256 };

struct QueuedMessage {
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

// Wiped by ResetMessages; otherwise lives to exit.
static struct {
    QueuedMessage entries[MessageRingSize];
    int readPos;
    int count;
} MessageRing;

// Wiped by ResetMessages; ticks advance with every pump and wait.
PumpRecord Pump;

bool PostWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam)
{
    if (MessageRing.count >= MessageRingSize) {
        Pump.droppedMessages++;
        return false;
    }
    QueuedMessage &entry = MessageRing.entries[(MessageRing.readPos + MessageRing.count) % MessageRingSize];
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    MessageRing.count++;
    Pump.posted++;
    return true;
}

void PostQuitMessage(int exitCode)
{
    Pump.quitPosted = 1;
    Pump.exitCode = exitCode;
}

// Dispatches every queued message, including those posted meanwhile.
// Messages for a window that is gone are dropped, as the window system
// would.
void DispatchQueuedMessages()
{
    while (MessageRing.count > 0) {
        QueuedMessage entry = MessageRing.entries[MessageRing.readPos];
        MessageRing.readPos = (MessageRing.readPos + 1) % MessageRingSize;
        MessageRing.count--;
        if (!WindowState.destroyed)
            WndProc(MainWindow, entry.message, entry.wParam, entry.lParam);
        // Counted once its handler is done, so that a pump inside the
        // handler does not see it as dispatched.
        Pump.dispatched++;
    }
}

bool MessageDispatched(uint32_t serial)
{
    // The counts wrap at 2^32: the difference says which comes first.
    return (int32_t)(Pump.dispatched - serial) >= 0;
}

bool PostAwaitedMessage(AwaitedMessage &awaited, uint32_t message, uint32_t wParam, int32_t lParam)
{
    if (!PostWindowMessage(message, wParam, lParam))
        return false;
    awaited.pending = 1;
    awaited.number = Pump.posted;
    return true;
}

bool AwaitedMessageDone(AwaitedMessage &awaited)
{
    if (!awaited.pending || !MessageDispatched(awaited.number))
        return false;
    awaited.pending = 0;
    return true;
}

// The quit message comes once the ring is empty and ends the program.
static void DispatchPending()
{
    DispatchQueuedMessages();
    if (Pump.quitPosted)
        ExitProgram();
}

// Shapes drawn while drawing on the window was on are shown by a repaint,
// asked for before the next look at the window system's events.
static void RepaintDrawnShapes()
{
    if (!DrawState.repaintWanted)
        return;
    DrawState.repaintWanted = 0;
    SysInvalidate();
}

void PumpEvents()
{
    RepaintDrawnShapes();
    SysPollEvents();
    DispatchPending();
    RealizePendingPalette();
    Pump.pumpTick = SysTicks();
}

void WaitMs(int32_t n)
{
    // Unsigned arithmetic throughout: the tick count wraps at 2^32, and
    // the negation of the most negative n stays well defined.
    uint32_t start = n >= 0 ? SysTicks() : Pump.frameTick;
    uint32_t span = n >= 0 ? (uint32_t)n : 0u - (uint32_t)n;
    RepaintDrawnShapes();
    // An end signal cuts the wait short: the frame cycle ends the program.
    while (!EndRequested()) {
        uint32_t elapsed = SysTicks() - start;
        if (elapsed >= span)
            break;
        SysPollEvents();
        DispatchPending();
        elapsed = SysTicks() - start;
        if (elapsed >= span || EndRequested())
            break;
        // Sleep until an event arrives or the wait is over, so that a
        // standing program costs no processor time.
        SysWaitEvents(span - elapsed);
    }
    RealizePendingPalette();
    uint32_t now = SysTicks();
    Pump.pumpTick = now;
    Pump.frameTick = now;
}

void WaitForEvents(uint32_t maxMs)
{
    SysWaitEvents(maxMs);
    PumpEvents();
}

uint32_t TicksNow()
{
    return SysTicks();
}

void ResetMessageQueue()
{
    MessageRing.readPos = 0;
    MessageRing.count = 0;
    Pump = PumpRecord();
}
