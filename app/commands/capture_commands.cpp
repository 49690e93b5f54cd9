// "Screenshot" and "Record GIF".
#include "app/commands/capture_commands.h"
#include "app/capture/gif_recording.h"
#include "app/capture/screenshot.h"
#include "app/commands/menu_ids.h"

// Returns true only for the two ids it carries out; any other falls to false, so the caller can
// try other command runners in turn.
bool RunCaptureCommand(int32_t command)
{
    switch (command) {
    case CmdScreenshot:
        TakeScreenshot();
        return true;
    case CmdRecordGif:
        ToggleGifRecording();
        return true;
    default:
        return false;
    }
}
