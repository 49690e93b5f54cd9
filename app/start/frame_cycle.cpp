// The frame cycle: the only loop of the running program.
#include "app/start/frame_cycle.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/cycle/present.h"
#include "app/scenes/program_end.h"
#include "display/messages.h"
#include "display/title_note.h"
#include "display/window.h"
#include "scene/settings.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"

// How long one look at the event queue may sleep while the speed is
// "Stop". Any event ends the sleep at once; this only bounds it.
enum { StopHoldMs = 250 };

// No step and no wait while stopped; the handlers that change the speed or
// ask for a step run inside this hold. A picture that does not show the
// player's own stroke, "Clear" or dropped scene is presented here. A
// replay opened meanwhile ends the hold: it plays at its own pace.
bool HoldWhileStopped()
{
    while (Settings.speed == 0 && !ReplayPlayer.pending && !ReplayPlayer.playing) {
        EndIfSignalled();
        if (FrameCycle.stepsRequested > 0) {
            FrameCycle.stepsRequested--;
            return true;
        }
        if (WindowState.fieldChanged) {
            PresentFrame();
        }
        WaitForEvents(StopHoldMs);
        ExpireTitleNote();
    }
    FrameCycle.stepsRequested = 0;
    return false;
}

// A speed outside 0-9 cannot come from a scene file (loading refuses it);
// were one set anyway, the cycle would run without a wait, as at "No
// wait" (FrameDelay gives 0 for it), and a negative speed would not hold.
void RunFrames()
{
    ResetGateSchedule();
    StartReplayJournal(0);
    for (;;) {
        EndIfSignalled();
        if (ReplayPlayer.pending || ReplayPlayer.playing) {
            // Paced and waited for by its own turns; once it stops, the
            // cycle goes on as after any frame (no frame more at "Stop").
            ReplayTurn();
            if (ReplayPlayer.pending || ReplayPlayer.playing)
                continue;
        } else {
            RunSimulationFrame(true);
            CountJournalFrame();
            PumpEvents();
            PresentFrame();
        }
        // A single step leaves the frame tick alone: the wait after the
        // stop still counts from the last wait of the running cycle.
        if (HoldWhileStopped())
            continue;
        WaitMs(-FrameDelay(Settings.speed));
    }
}
