// "Open..." and "Save as...".
#include "app/input/file_commands.h"
#include <cstring>
#include "app/commands/menu_ids.h"
#include "app/input/scene_commands.h"
#include "app/scenes/scene_save.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "scene/scene_file.h"

// The file of the scene, or "Default.vorl" in the chooser's folder for a
// scene without one.
static const char *SuggestedSceneName()
{
    return SceneFileName[0] ? SceneFileName : DEFAULT_SCENE_FILE_NAME;
}

static void SaveSceneAs()
{
    char chosen[SceneNameSize];
    if (!SysChooseFile(ChooseFileToSave, SuggestedSceneName(), chosen, sizeof chosen))
        return;
    // A failed save leaves the scene with the file it had.
    char previousName[SceneNameSize];
    memcpy(previousName, SceneFileName, sizeof previousName);
    SetSceneFileName(chosen);  // fits: the chooser checked its size
    if (!SaveSceneTellingPlayer()) {
        memcpy(SceneFileName, previousName, sizeof SceneFileName);
        return;
    }
    ShowSavedNote(SceneFileName);
}

bool RunFileCommand(int32_t command)
{
    char chosen[SceneNameSize];
    switch (command) {
    case CmdOpen:
        if (SysChooseFile(ChooseFileToOpen, "", chosen, sizeof chosen))
            OpenFileAsDropped(chosen);
        return true;
    case CmdSaveAs:
        SaveSceneAs();
        return true;
    default:
        return false;
    }
}
