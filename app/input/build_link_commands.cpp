// Build links in the window: copied from the scene, opened into a scene
// file of their own so that the player's file is never written over.
#include "app/input/build_link_commands.h"
#include <cstdio>
#include <cstring>
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/commands/undo.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link_commands.h"
#include "app/replay/replay_player.h"
#include "app/scenes/scene_save.h"
#include "display/title_note.h"
#include "display/window.h"
#include "scene/build_link.h"
#include "scene/free_name.h"
#include "scene/scene_file.h"
#include "scene/settings.h"

static const char BuildLinkStem[] = "build-link";
static const char OpenQuestion[] = "Open the build link anyway? The scene will be lost.";

// The scene's image while a link is written or read; only its use inside
// one call matters.
static uint8_t LinkImage[SceneImageMaxSize];

// Why the last link handed to OpenBuildLinkInWindow was refused; empty
// when it loaded. Rewritten by each; lives to exit.
static char LinkRefusal[BuildLinkReasonSize];

const char *BuildLinkRefusal()
{
    return LinkRefusal[0] ? LinkRefusal : nullptr;
}

static bool WriteSceneBuildLink(FILE *out, const char *address)
{
    size_t length = StoreSceneImage(LinkImage);
    return length > 0 && WriteBuildLink(LinkImage, length, address, out);
}

void CopyBuildLink()
{
    CopyLink("build", WriteSceneBuildLink);
}

// build-link.vorl in the folder of the player's scene file (the current
// folder when it names none), or build-link-2.vorl, ...
static bool ChooseBuildLinkName(char *name, size_t size)
{
    char stem[SceneNameSize];
    const char *slash = strrchr(SceneFileName, '/');
    int folder = slash ? (int)(slash - SceneFileName + 1) : 0;
    int length = snprintf(stem, sizeof stem, "%.*s%s", folder, SceneFileName, BuildLinkStem);
    return length > 0 && (size_t)length < sizeof stem && ChooseFreeSceneName(stem, (size_t)length, name, size);
}

static void Refuse(const char *why)
{
    snprintf(LinkRefusal, sizeof LinkRefusal, "%s", why);
    char note[TitleTextSize];
    snprintf(note, sizeof note, "build link not opened: %.100s", LinkRefusal);
    fprintf(stderr, "vorl: %s\n", note);
    ShowTitleNote(note);
}

void OpenBuildLinkInWindow(const char *text, size_t length)
{
    // A replay still playing ends where it stands, as before any drop.
    EndReplayWith("replay ended");
    LinkRefusal[0] = 0;
    char why[BuildLinkReasonSize];
    size_t made = ReadBuildLink(text, length, LinkImage, why, sizeof why);
    if (made == 0) {
        Refuse(why);
        return;
    }
    char name[SceneNameSize];
    if (!ChooseBuildLinkName(name, sizeof name)) {
        Refuse("no free name for its scene file");
        return;
    }
    // The player's scene is kept in its own file and in the undo step.
    if (!SaveSceneOrAsk(OpenQuestion)) {
        Refuse("the scene could not be saved");
        return;
    }
    NoteRunningSpeed();
    PrepareUndoStep();
    SettingsRecord before = Settings;
    // The image passed the scene file's checks: it loads.
    bool loaded = LoadSceneImage(LinkImage, made) == 1;
    FinishUndoStep(loaded);
    if (!loaded) {
        Refuse(SceneFailureReason());
        return;
    }
    MoveSettingMarks(before);
    SetSceneFileName(name);  // fits: chosen to
    NoteFieldChanged();
    JournalSceneOpened();
    char note[TitleTextSize];
    if (SaveScene())
        snprintf(note, sizeof note, "build link opened as %.100s", NameWithoutFolders(name));
    else
        snprintf(note, sizeof note, "build link opened; %.40s not saved: %.40s", NameWithoutFolders(name),
                 SceneFailureReason());
    ShowTitleNote(note);
}
