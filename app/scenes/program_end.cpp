// The end that nobody can be asked about: the scene is saved as closing
// saves it, and a save that fails is reported where someone may read it.
#include "app/scenes/program_end.h"
#include <csignal>
#include <cstdio>
#include "app/capture/gif_recording.h"
#include "display/end_request.h"
#include "display/messages.h"
#include "display/window.h"
#include "scene/scene_file.h"
#include "scene/scene_script.h"

void EndWithoutAsking(const char *why)
{
    int exitCode = 1;
    if (SceneFileName[0] == 0)
        fprintf(stderr, "vorl: %s; this scene has no scene file and was not saved\n", why);
    else if (!SaveScene())
        fprintf(stderr, "vorl: %s; the scene could not be saved to %s: %s; the file is as it was\n",
                why, SceneFileName, SceneFailureReason());
    else
        exitCode = 0;
    StopGifRecording();
    PostQuitMessage(exitCode);
    ExitProgram();
}

static const char *EndSignalName(int number)
{
    switch (number) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

void EndIfSignalled()
{
    if (!EndRequested())
        return;
    char why[64];
    if (EndRequest.signal != 0)
        snprintf(why, sizeof why, "ended by %s", EndSignalName(EndRequest.signal));
    else
        snprintf(why, sizeof why, "%s", EndRequest.why);
    EndWithoutAsking(why);
}

void CatchEndRequests()
{
    CatchEndSignals();
    SceneScriptStop = EndRequested;
}
