// Saving the replay: a capture file like the screenshots, removed again
// when it could not be written whole.
#include "app/replay/replay_save.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "app/capture/capture_file.h"
#include "app/replay/replay_journal.h"
#include "display/title_note.h"
#include "display/platform.h"
#include "paint/picture_file.h"

static const char NearlyFullNote[] = "cannot save the replay: the disk is nearly full";

void SaveReplay()
{
    if (!ReplayJournal.active) {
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
    if (!ClosePictureFile(file, WriteJournalReplay(file))) {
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
