// Screenshots: a new PNG file in the current folder.
#include "app/capture/screenshot.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "app/capture/capture_file.h"
#include "display/title_note.h"
#include "display/zoom.h"
#include "paint/field_png.h"
#include "paint/picture_file.h"

static const char NearlyFullNote[] = "cannot take a screenshot: the disk is nearly full";

void TakeScreenshot()
{
    if (!FieldPicturesAvailable()) {
        ShowTitleNote("no screenshots in this build");
        return;
    }
    // Checked first with no name, so nothing is removed: when the disk already has less free room
    // than a scene save needs, no file is created at all.
    if (!CaptureLeavesSceneRoom(nullptr)) {
        ShowTitleNote(NearlyFullNote);
        return;
    }
    char name[CaptureNameSize];
    FILE *file = CreateCaptureFile(time(nullptr), "png", name, sizeof name);
    bool done = file != nullptr;
    if (file) {
        // done stays true only when ClosePictureFile reports the written PNG whole; otherwise the
        // file made a moment ago is unlinked, so a failure leaves nothing behind.
        done = ClosePictureFile(file, WriteFieldPng(file, Zoom.zoom));
        // The file was made here a moment ago: removing it loses nothing.
        if (!done)
            unlink(name);
    }
    if (!done) {
        ShowFailureNote("screenshot failed");
        return;
    }
    // Measured again with the new PNG on the disk; on failure CaptureLeavesSceneRoom has already
    // removed the file, so only the note remains.
    if (!CaptureLeavesSceneRoom(name)) {
        ShowTitleNote(NearlyFullNote);
        return;
    }
    ShowSavedNote(name);
}
