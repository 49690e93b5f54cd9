// The frame cycle: the only loop of the running program.
#include "app/frames.h"
#include "scene/settings.h"
#include "app/capture_commands.h"
#include "app/title_note.h"
#include "display/messages.h"
#include "display/window.h"
#include "app/gate.h"

// How long one look at the event queue may sleep while the speed is
// "Stop". Any event ends the sleep at once; this only bounds it.
enum { StopHoldMs = 250 };

// A speed outside 0-9 cannot come from a scene file (loading refuses it);
// were one set anyway, the cycle would run without a wait, as at "No
// wait" (FrameDelay gives 0 for it), and a negative speed would not hold.
void RunFrames()
{
    ResetGateSchedule();
    for (;;) {
        RunSimulationFrame(true);
        PumpEvents();
        PresentSurface();
        AfterFramePresented();
        // Hold while stopped: no step, no present, no wait; the handlers
        // that change the speed run inside this hold.
        while (Settings.speed == 0) {
            WaitForEvents(StopHoldMs);
            ExpireTitleNote();
        }
        WaitMs(-FrameDelay(Settings.speed));
    }
}
