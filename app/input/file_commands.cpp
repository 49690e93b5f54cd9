// "Open..." and "Save as...".
#include "app/input/file_commands.h"
#include <cstring>
#include <sys/stat.h>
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

static const char SceneExtension[] = SCENE_FILE_EXTENSION;

// A name without an extension gets ".vorl", as desktop programs add
// their own: "bowls" is saved as "bowls.vorl". A leading dot (".bowls")
// is no extension. False when the longer name does not fit.
static bool AddSceneExtension(char *name, size_t size)
{
    const char *base = NameWithoutFolders(name);
    if (base[0] == 0 || strchr(base + 1, '.') != nullptr)
        return true;
    size_t length = strlen(name);
    if (length + sizeof SceneExtension > size)
        return false;
    memcpy(name + length, SceneExtension, sizeof SceneExtension);
    return true;
}

static void SaveSceneAs()
{
    char chosen[SceneNameSize];
    if (!SysChooseFile(ChooseFileToSave, SuggestedSceneName(), chosen, sizeof chosen))
        return;
    if (!AddSceneExtension(chosen, sizeof chosen)) {
        ShowTitleNote("not saved: the name is longer than the system allows");
        return;
    }
    // Another file of that name is replaced only when the player says so;
    // a folder or a device is not replaced, and the save says why.
    struct stat entry;
    if (stat(chosen, &entry) == 0 && S_ISREG(entry.st_mode) &&
        !SysAskYesNo("A file of that name exists. Replace it?", "Save as"))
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
