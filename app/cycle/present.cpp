// Showing the Field, and what follows each present.
#include "app/cycle/present.h"
#include "app/capture/gif_recording.h"
#include "display/title_note.h"
#include "display/window.h"
#include "scene/settings.h"

// "Paused" on the field while the speed is "Stop", nothing otherwise:
// the speed changes only between presents, and stopping always presents
// (the running cycle presents the frame the stop came in).
static void NotePausedOnField()
{
    SetFieldState(Settings.speed == 0 ? "Paused" : "");
}

void AfterFramePresented()
{
    RecordPresentedFrame();
    ExpireTitleNote();
}

void PresentFrame()
{
    NotePausedOnField();
    PresentSurface();
    AfterFramePresented();
}
