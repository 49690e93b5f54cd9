// Showing the Field, and what follows each present.
#include "app/cycle/present.h"
#include "app/capture/gif_recording.h"
#include "display/title_note.h"
#include "display/window.h"

void AfterFramePresented()
{
    RecordPresentedFrame();
    ExpireTitleNote();
}

void PresentFrame()
{
    PresentSurface();
    AfterFramePresented();
}
