// A dropped scene file and closing the window: both save the scene first
// and ask the player when that fails.
#include "app/input/scene_commands.h"
#include <cstdio>
#include <cstring>
#include "app/capture/gif_recording.h"
#include "app/commands/button_face.h"
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/commands/undo.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link_commands.h"
#include "app/replay/replay_player.h"
#include "app/scenes/scene_save.h"
#include "display/drop.h"
#include "display/title_note.h"
#include "display/window.h"
#include "scene/scene_file.h"

static const char CloseQuestion[] = "Close anyway? The scene will be lost.";
static const char DropQuestion[] = "Open the dropped file anyway? The scene will be lost.";

// Says in the title which dropped file was not loaded and why.
static void NoteDropRefused(const char *name, const char *why)
{
    const char *shown = NameWithoutFolders(name);
    char note[TitleTextSize];
    snprintf(note, sizeof note, "%s not loaded: %s", shown[0] ? shown : "the drop", why);
    fprintf(stderr, "vorl: %s not loaded: %s\n", name[0] ? name : "the drop", why);
    ShowTitleNote(note);
}

int LoadSceneAndMarks()
{
    SettingsRecord before = Settings;
    if (!LoadScene())
        return 0;
    MoveSettingMarks(before);
    return 1;
}

void OpenFileAsDropped(const char *droppedName)
{
    // A replay plays from its own start: the scene and its file stay
    // until it does, and nothing is saved.
    if (LooksLikeReplay(droppedName)) {
        OpenReplayInWindow(droppedName);
        return;
    }
    // A scene that cannot be saved is lost once another one loads: the
    // player decides first, and "No" leaves everything as it was.
    if (!SaveSceneOrAsk(DropQuestion))
        return;
    char previousName[SceneNameSize];
    memcpy(previousName, SceneFileName, sizeof previousName);
    // The speed running now is the one Pause brings back after a stopped
    // scene loads.
    NoteRunningSpeed();
    PrepareUndoStep();
    SetSceneFileName(droppedName);  // fits: its length was checked above
    bool loaded = LoadSceneAndMarks() == 1;
    FinishUndoStep(loaded);
    // Shown by the next frame, or at once while stopped; the note with
    // it.
    NoteFieldChanged();
    if (loaded) {
        JournalSceneOpened();
        char note[TitleTextSize];
        snprintf(note, sizeof note, "loaded %.100s", NameWithoutFolders(droppedName));
        ShowTitleNote(note);
    } else {
        JournalSpeedNoted();
        NoteDropRefused(droppedName, SceneFailureReason());
        memcpy(SceneFileName, previousName, sizeof SceneFileName);
    }
}

int32_t OnDropFiles(WindowHandle, uint32_t, uint32_t wParam, int32_t lParam)
{
    uint32_t drop = wParam;
    // A link dropped as text plays as a dropped replay file does.
    if (OpenDroppedReplayLink(drop, (uint32_t)lParam))
        return 0;
    // Only the first file counts. A name that does not fit is refused
    // before anything is saved: cut, it would name another file.
    char droppedName[SceneNameSize];
    int length = DropFileName(drop, 0, droppedName, sizeof droppedName);
    if (length < 0 || length >= (int)sizeof droppedName)
        NoteDropRefused("", length < 0 ? "it names no file here" : "its name is too long");
    else
        OpenFileAsDropped(droppedName);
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
