// Which scene file is the current one at start: the command line chooses
// it, and a file there that does not load is kept from being saved over.
#include "app/scenes/scene_select.h"
#include "app/replay/replay_format.h"
#include "display/dialog.h"
#include "display/title_note.h"
#include "display/text.h"
#include "res/resources.h"
#include "scene/keep_aside.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

enum { StartMessageSize = 2 * SceneNameSize + 512, ReasonSize = 256 };

// Whether the current name came from the command line, and why that name
// cannot be used (null when it can). Set by ChooseSceneFile; read once at
// start-up by LoadStartScene.
static bool NameFromCommandLine;
static const char *NameRefusal;
// The title's note for a start whose named replay is not there; "" for
// none. Set by ChooseSceneFile; read once at start-up by LoadStartScene.
static char StartNote[TitleTextSize];

static const char ReplayFileExtension[] = REPLAY_FILE_EXTENSION;

// A replay's name whose file is not there (mistyped, or moved away): the
// player meant to watch it, never to keep a scene under that name, which
// a replay reader would then refuse.
static bool NamesAMissingReplay(const char *name)
{
    size_t length = strlen(name), extension = sizeof ReplayFileExtension - 1;
    if (length <= extension || strcmp(name + length - extension, ReplayFileExtension) != 0)
        return false;
    struct stat entry;
    return lstat(name, &entry) != 0 && errno == ENOENT;
}

void ChooseSceneFile(int argc, char **argv)
{
    SetSceneFileName(DEFAULT_SCENE_FILE_NAME);
    NameFromCommandLine = false;
    NameRefusal = nullptr;
    StartNote[0] = 0;
    if (argc != 2 || argv == nullptr || argv[1] == nullptr)
        return;
    if (NamesAMissingReplay(argv[1])) {
        fprintf(stderr, "vorl: %s: no such replay; the scene file is %s\n", argv[1], DEFAULT_SCENE_FILE_NAME);
        snprintf(StartNote, sizeof StartNote, "no replay %.60s; opened %s", NameWithoutFolders(argv[1]),
                 DEFAULT_SCENE_FILE_NAME);
        return;
    }
    NameFromCommandLine = true;
    // A name that does not fit is refused whole: cut, it would name
    // another file. Like a file that does not load, it leaves the scene
    // without a file.
    if (argv[1][0] == 0)
        RefuseSceneFileName("the name given is empty");
    else if (!SetSceneFileName(argv[1]))
        RefuseSceneFileName("the name given is longer than the system allows");
}

void RefuseSceneFileName(const char *why)
{
    NameRefusal = why;
    fprintf(stderr, "vorl: no scene file: %s; the scene will not be saved\n", why);
    SceneFileName[0] = '\0';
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
    struct stat entry;
    if (stat(SceneFileName, &entry) == 0 && !S_ISREG(entry.st_mode)) {
        // A folder, a FIFO or a device is no damaged scene: it stays where
        // it is, and nothing is saved in its place.
        fprintf(stderr, "vorl: %s is not a regular file; the scene cannot be kept there\n", SceneFileName);
        snprintf(tail, tailSize, "The scene cannot be kept there. A new scene was started. It will not be saved.");
        SceneFileName[0] = '\0';
    } else if (NameFromCommandLine) {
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

const char FirstStartNote[] = "Drag to draw walls \u00b7 right-drag to erase \u00b7 F10 menu \u00b7 F1 help";

void LoadStartScene()
{
    if (StartNote[0])
        ShowTitleNote(StartNote);
    if (LoadScene())
        return;
    // The box text; only while start-up shows it.
    static char message[StartMessageSize];
    message[0] = 0;
    if (NameRefusal)
        snprintf(message, sizeof message, "There is no scene file: %s.\n\n"
                 "A new scene was started. It will not be saved.", NameRefusal);
    else if (FileIsThere(SceneFileName))
        SetStartFileAside(message, sizeof message);
    BuildNewScene();
    if (message[0])
        MessageBoxOk(message, LoadText(TextTitle));
    else if (!StartNote[0])
        // No scene file yet: a new player, who knows neither the mouse's
        // buttons nor the menu.
        ShowTitleNoteFor(FirstStartNote, FirstStartNoteMs);
}
