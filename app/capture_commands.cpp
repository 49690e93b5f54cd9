// The four capture commands of the system menu.
#include "app/capture_commands.h"
#include "app/gif_recording.h"
#include "app/replay_save.h"
#include "app/menu_ids.h"
#include "app/screenshot.h"
#include "app/title_note.h"
#include "app/undo.h"
#include "display/window.h"

bool CarryOutCaptureCommand(int32_t command)
{
    switch (command) {
    case CmdUndo:
    case CmdRedo:
        // Shown at once, as "Clear" is, also while the sand stands still.
        if (command == CmdUndo ? UndoStep() : RedoStep())
            PresentFrame();
        return true;
    case CmdScreenshot:
        TakeScreenshot();
        return true;
    case CmdRecordGif:
        ToggleGifRecording();
        return true;
    case CmdSaveReplay:
        SaveReplay();
        return true;
    default:
        return false;
    }
}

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
