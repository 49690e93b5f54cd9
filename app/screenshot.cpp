// Screenshots: a new PNG file in the current folder.
#include "app/screenshot.h"
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include "app/capture_file.h"
#include "app/title_note.h"
#include "paint/field_png.h"

void TakeScreenshot()
{
    if (!FieldPicturesAvailable()) {
        ShowTitleNote("no screenshots in this build");
        return;
    }
    char name[CaptureNameSize];
    FILE *file = CreateCaptureFile(time(nullptr), "png", name, sizeof name);
    bool done = file != nullptr;
    if (file) {
        done = WriteFieldPng(file);
        if (fflush(file) != 0 || ferror(file))
            done = false;
        if (fclose(file) != 0)
            done = false;
        // The file was made here a moment ago: removing it loses nothing.
        if (!done)
            unlink(name);
    }
    if (!done) {
        ShowFailureNote("screenshot failed");
        return;
    }
    char note[TitleTextSize];
    snprintf(note, sizeof note, "saved %s", name);
    ShowTitleNote(note);
}
