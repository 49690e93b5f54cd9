// The file chooser of "Open..." and "Save as...": FLTK's native one,
// which is GTK's where GTK is installed and FLTK's own elsewhere.
#include <FL/Fl_Native_File_Chooser.H>
#include <cstdio>
#include <cstring>
#include "display/platform.h"

static const char OpenFilter[] =
    "Scenes and replays\t*.{vorl,vorlreplay}\n"
    "Scenes\t*.vorl\n"
    "Replays\t*.vorlreplay\n"
    "All files\t*";
static const char SaveFilter[] =
    "Scenes\t*.vorl\n"
    "All files\t*";

bool SysChooseFile(FileChoice choice, const char *suggested, char *path, int pathSize)
{
    path[0] = 0;
    bool opening = choice == ChooseFileToOpen;
    Fl_Native_File_Chooser chooser;
    chooser.type(opening ? Fl_Native_File_Chooser::BROWSE_FILE : Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.title(opening ? "Open a scene or a replay" : "Save the scene as");
    chooser.filter(opening ? OpenFilter : SaveFilter);
    if (!opening) {
        chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
        // The chooser opens in the file's folder with its name ready.
        char folder[4096];
        const char *slash = suggested ? strrchr(suggested, '/') : nullptr;
        if (slash && slash != suggested && (size_t)(slash - suggested) < sizeof folder) {
            memcpy(folder, suggested, (size_t)(slash - suggested));
            folder[slash - suggested] = 0;
            chooser.directory(folder);
            suggested = slash + 1;
        }
        if (suggested && suggested[0])
            chooser.preset_file(suggested);
    }
    // 0: chosen, 1: cancelled, -1: the chooser failed.
    int result = chooser.show();
    if (result != 0 || !chooser.filename() || !chooser.filename()[0]) {
        if (result < 0)
            fprintf(stderr, "vorl: the file chooser failed: %s\n", chooser.errmsg() ? chooser.errmsg() : "");
        return false;
    }
    int length = snprintf(path, (size_t)pathSize, "%s", chooser.filename());
    if (length < 0 || length >= pathSize) {
        path[0] = 0;
        return false;
    }
    return true;
}
