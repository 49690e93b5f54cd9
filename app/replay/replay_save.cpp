// Saving the replay: a capture file like the screenshots, removed again
// when it could not be written whole.
#include "app/replay/replay_save.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "app/capture/capture_file.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"
#include "display/title_note.h"
#include "display/platform.h"
#include "paint/picture_file.h"

static const char NearlyFullNote[] = "cannot save the replay: the disk is nearly full";

// While a replay is watched in the window, F9 keeps that replay as it is
// (the journal holds only the watching so far).
static bool WriteReplay(FILE *file)
{
    if (ReplayPlayer.playing && ReplayPlayer.inWindow)
        return fwrite(ReplayBytes, 1, ReplayFile.length, file) == ReplayFile.length;
    return WriteJournalReplay(file);
}

void SaveReplay()
{
    bool watching = ReplayPlayer.playing && ReplayPlayer.inWindow;
    if (!watching && !ReplayJournal.active) {
        ShowTitleNote("no replay: the session could not be kept");
        return;
    }
    if (!CaptureLeavesSceneRoom(nullptr)) {
        ShowTitleNote(NearlyFullNote);
        return;
    }
    char name[CaptureNameSize];
    FILE *file = CreateCaptureFile(time(nullptr), "vorlreplay", name, sizeof name);
    if (!file) {
        ShowFailureNote("replay not saved");
        return;
    }
    if (!ClosePictureFile(file, WriteReplay(file))) {
        unlink(name);
        ShowFailureNote("replay not saved");
        return;
    }
    if (!CaptureLeavesSceneRoom(name)) {
        ShowTitleNote(NearlyFullNote);
        return;
    }
    SysOfferFile(name);
    ShowSavedNote(name);
}
