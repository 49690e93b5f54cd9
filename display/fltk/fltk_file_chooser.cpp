// The file chooser of "Open..." and "Save as...": FLTK's own, shown in a
// loop of ours, so that an end request (a signal, the window destroyed)
// ends it and the program saves as it does under the menu and the boxes.
// GTK's chooser, which FLTK's native one prefers, runs a loop of its own
// that a signal cannot reach.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include "display/end_request.h"
#include "display/platform.h"

static const char OpenFilter[] =
    "Scenes and replays (*.{vorl,vorlreplay})\t"
    "Scenes (*.vorl)\t"
    "Replays (*.vorlreplay)\t"
    "All files (*)";
static const char SaveFilter[] =
    "Scenes (*.vorl)\t"
    "All files (*)";

bool SysChooseFile(FileChoice choice, const char *suggested, char *path, int pathSize)
{
    path[0] = 0;
    bool opening = choice == ChooseFileToOpen;
    // The chooser opens in the scene file's folder with its name ready.
    char folder[4096] = ".";
    const char *name = nullptr;
    if (!opening && suggested) {
        const char *slash = strrchr(suggested, '/');
        if (slash && slash != suggested && (size_t)(slash - suggested) < sizeof folder) {
            memcpy(folder, suggested, (size_t)(slash - suggested));
            folder[slash - suggested] = 0;
            name = slash + 1;
        } else if (!slash) {
            name = suggested;
        }
    }
    Fl_File_Chooser chooser(folder, opening ? OpenFilter : SaveFilter,
                            opening ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE,
                            opening ? "Open a scene or a replay" : "Save the scene as");
    if (name && name[0])
        chooser.value(name);
    chooser.show();
    while (chooser.shown() && !EndRequested())
        Fl::wait();
    if (EndRequested()) {
        chooser.hide();
        return false;
    }
    const char *chosen = chooser.value();
    if (!chosen || !chosen[0])
        return false;
    int length = snprintf(path, (size_t)pathSize, "%s", chosen);
    if (length < 0 || length >= pathSize) {
        path[0] = 0;
        return false;
    }
    // Another file of that name is replaced only when the player says so.
    struct stat entry;
    if (!opening && stat(path, &entry) == 0 && !SysAskYesNo("A file of that name exists. Replace it?", "Save as")) {
        path[0] = 0;
        return false;
    }
    return true;
}
