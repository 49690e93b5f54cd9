// Which scene file is the current one: the command line chooses it at
// start, a dropped scene file replaces it, and closing the window saves
// the scene to it.
#include "app/scene_select.h"
#include "app/button_face.h"
#include "app/system_menu.h"
#include "app/scene_save.h"
#include "display/dialog.h"
#include "app/gif_recording.h"
#include "app/undo.h"
#include "app/play_commands.h"
#include "app/replay_file.h"
#include "app/replay_journal.h"
#include "app/replay_player.h"
#include "display/drop.h"
#include "display/text.h"
#include "display/window.h"
#include "scene/keep_aside.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "res/resources.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

enum { StartMessageSize = 1024, ReasonSize = 256 };

static const char CloseQuestion[] = "Close anyway? The scene will be lost.";
static const char DropQuestion[] = "Open the dropped file anyway? The scene will be lost.";

// Whether the current name came from the command line. Set by
// ChooseSceneFile; read once at start-up by LoadStartScene.
static bool NameFromCommandLine;

// A replay named on the command line, played once the start scene is
// there; "" when none. Set by ChooseSceneFile, read by LoadStartScene.
static char ReplayAtStart[SceneNameSize];

void ChooseSceneFile(int argc, char **argv)
{
    SetSceneFileName(DEFAULT_SCENE_FILE_NAME);
    NameFromCommandLine = false;
    if (argc != 2 || argv == nullptr || argv[1] == nullptr)
        return;
    // A name that does not fit is refused whole: cut, it would name
    // another file.
    if (!SetSceneFileName(argv[1])) {
        fprintf(stderr, "vorl: the file name is longer than %d characters; using %s\n",
                SceneNameSize - 1, DEFAULT_SCENE_FILE_NAME);
        return;
    }
    // A replay is no scene file: the scene is the default one, which the
    // replay's own start replaces while it plays.
    if (LooksLikeReplay(argv[1])) {
        memcpy(ReplayAtStart, SceneFileName, sizeof ReplayAtStart);
        SetSceneFileName(DEFAULT_SCENE_FILE_NAME);
        return;
    }
    NameFromCommandLine = true;
}

int LoadSceneAndMarks()
{
    SettingsRecord before = Settings;
    if (!LoadScene())
        return 0;
    MoveSettingMarks(before);
    return 1;
}

// Whether a file (or what a link points to) is there at all: only a
// missing file is a first start; anything else that did not load is the
// user's and must not be lost.
static bool FileIsThere(const char *name)
{
    struct stat entry;
    return stat(name, &entry) == 0 || errno != ENOENT;
}

// Decides what becomes of a file at start that is there but did not load,
// and says so in message.
static void SetStartFileAside(char *message, size_t messageSize)
{
    int used = snprintf(message, messageSize, "The scene file \"%s\" could not be loaded: %s.\n\n",
                        SceneFileName, SceneFailureReason());
    if (used < 0 || (size_t)used >= messageSize)
        used = 0;
    char *tail = message + used;
    size_t tailSize = messageSize - (size_t)used;
    char kept[SceneNameSize + 16];
    char why[ReasonSize];
    if (NameFromCommandLine) {
        // A file the user named may be something else entirely: it is
        // left as it is, and the new scene has no file until a dropped
        // scene file loads.
        fprintf(stderr, "vorl: %s is not a scene file; it will not be saved over\n", SceneFileName);
        snprintf(tail, tailSize, "A new scene was started. It will not be saved.");
        SceneFileName[0] = '\0';
    } else if (KeepFileAside(SceneFileName, kept, sizeof kept, why, sizeof why)) {
        fprintf(stderr, "vorl: %s could not be loaded; kept as %s\n", SceneFileName, kept);
        snprintf(tail, tailSize, "It was kept as \"%s\". A new scene was started.", kept);
    } else {
        fprintf(stderr, "vorl: %s could not be loaded nor kept aside (%s); it will not be saved over\n",
                SceneFileName, why);
        snprintf(tail, tailSize,
                 "It could not be kept aside (%s), so it is left as it is. "
                 "A new scene was started. It will not be saved.", why);
        SceneFileName[0] = '\0';
    }
}

void LoadStartScene()
{
    if (ReplayAtStart[0]) {
        OpenReplayInWindow(ReplayAtStart);
        ReplayAtStart[0] = 0;
    }
    if (LoadSceneAndMarks())
        return;
    // The box text; only while start-up shows it.
    static char message[StartMessageSize];
    message[0] = 0;
    if (FileIsThere(SceneFileName))
        SetStartFileAside(message, sizeof message);
    BuildNewScene();
    if (message[0])
        MessageBoxOk(message, LoadText(TextTitle));
}

int32_t OnDropFiles(WindowHandle, uint32_t, uint32_t wParam, int32_t)
{
    uint32_t drop = wParam;
    // Only the first file counts. A name that does not fit is refused
    // before anything is saved: cut, it would name another file.
    char droppedName[SceneNameSize];
    int length = DropFileName(drop, 0, droppedName, sizeof droppedName);
    if (length < 0 || length >= (int)sizeof droppedName) {
        DropFinish(drop);
        return 0;
    }
    // A replay plays from its own start: the scene and its file stay
    // until it does, and nothing is saved.
    if (LooksLikeReplay(droppedName)) {
        OpenReplayInWindow(droppedName);
        DropFinish(drop);
        return 0;
    }
    // A scene that cannot be saved is lost once another one loads: the
    // player decides first, and "No" leaves everything as it was.
    if (!SaveSceneOrAsk(DropQuestion)) {
        DropFinish(drop);
        return 0;
    }
    char previousName[SceneNameSize];
    memcpy(previousName, SceneFileName, sizeof previousName);
    // The speed running now is the one Pause brings back after a stopped
    // scene loads.
    NoteRunningSpeed();
    PrepareUndoStep();
    SetSceneFileName(droppedName);  // fits: its length was checked above
    bool loaded = LoadSceneAndMarks() == 1;
    FinishUndoStep(loaded);
    if (loaded)
        JournalSceneOpened();
    else
        JournalSpeedNoted();
    if (!loaded)
        memcpy(SceneFileName, previousName, sizeof SceneFileName);
    // Shown by the next frame, or at once while stopped.
    NoteFieldChanged();
    DropFinish(drop);
    return 0;
}

int32_t OnClose(WindowHandle, uint32_t, uint32_t, int32_t)
{
    // "No" keeps the program running, so that the player can free space
    // or drop the scene onto another file.
    if (!SaveSceneOrAsk(CloseQuestion))
        return 0;
    StopGifRecording();
    DestroyWindow();
    DeleteButtonFaceBrush();
    return 0;
}
