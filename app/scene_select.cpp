// Which scene file is the current one: the command line chooses it at
// start, a dropped scene file replaces it, and closing the window saves
// the scene to it.
#include "app/scene_select.h"
#include "app/button_face.h"
#include "app/play_commands.h"
#include "display/drop.h"
#include "display/window.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include <cstdio>
#include <cstring>
#include <system_error>
#include <filesystem>

// Whether the current name came from the command line. Set by
// ChooseSceneFile; read once at start-up by LoadStartScene.
static bool NameFromCommandLine;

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
    NameFromCommandLine = true;
}

void LoadStartScene()
{
    if (LoadScene())
        return;
    // A file the user named that exists but is no scene file is kept as it
    // is: the new scene has no file until a dropped scene file loads.
    std::error_code error;
    if (NameFromCommandLine && std::filesystem::exists(SceneFileName, error)) {
        fprintf(stderr, "vorl: %s is not a scene file; it will not be saved over\n",
                SceneFileName);
        SceneFileName[0] = '\0';
    }
    BuildNewScene();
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
    char previousName[SceneNameSize];
    memcpy(previousName, SceneFileName, sizeof previousName);
    SaveScene();
    // The speed running now is the one Pause brings back after a stopped
    // scene loads.
    NoteRunningSpeed();
    memcpy(SceneFileName, droppedName, sizeof SceneFileName);
    if (!LoadScene())
        memcpy(SceneFileName, previousName, sizeof SceneFileName);
    // Shown by the next frame, or at once while stopped.
    NoteFieldChanged();
    DropFinish(drop);
    return 0;
}

int32_t OnClose(WindowHandle, uint32_t, uint32_t, int32_t)
{
    SaveScene();
    DestroyWindow();
    DeleteButtonFaceBrush();
    return 0;
}
