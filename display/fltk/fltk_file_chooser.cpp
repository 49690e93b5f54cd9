// The file chooser of "Open..." and "Save as...": FLTK's own, shown in a
// loop of ours, so that an end request (a signal, the window destroyed)
// ends it and the program saves as it does under the menu and the boxes.
// GTK's chooser, which FLTK's native one prefers, runs a loop of its own
// that a signal cannot reach.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>
#include <cstdio>
#include <cstring>
#include "display/end_request.h"
#include "display/platform.h"

// Every file Open... can open is offered at first: a scene is known by
// its first bytes, whatever its name ends in.
static const char OpenFilter[] =
    "All files (*)\t"
    "Scenes and replays (*.{vorl,vorlreplay})\t"
    "Scenes (*.vorl)\t"
    "Replays (*.vorlreplay)";
static const char SaveFilter[] =
    "Scenes (*.vorl)\t"
    "All files (*)";

// The chooser shown and its name field and OK button, found in its
// window; set by SysChooseFile while the chooser is up.
static struct {
    Fl_File_Chooser *chooser;
    Fl_File_Input *name;
    Fl_Return_Button *ok;
} Shown;

// The first widget under group (itself included) that is a T.
template <typename T> static T *FindWidget(Fl_Widget *widget)
{
    if (T *found = dynamic_cast<T *>(widget))
        return found;
    Fl_Group *group = widget->as_group();
    for (int i = 0; group && i < group->children(); i++)
        if (T *found = FindWidget<T>(group->child(i)))
            return found;
    return nullptr;
}

// typed as a path: as it is when absolute, else in folder. False when it
// does not fit (then path is "").
static bool PathOfTyped(const char *folder, const char *typed, char *path, int pathSize)
{
    int length = typed[0] == '/' ? snprintf(path, (size_t)pathSize, "%s", typed)
                                 : snprintf(path, (size_t)pathSize, "%s/%s", folder, typed);
    if (length >= 0 && length < pathSize)
        return true;
    path[0] = 0;
    return false;
}

// The name field's callback in place of the chooser's own, which on every
// key made a typed name a path from the program's folder and changed
// folders on every "/", leaving the cursor where typing then scrambled
// the name. Here the field holds exactly what was typed; Return takes it,
// or opens it when it names a folder.
static void NameFieldChanged(Fl_Widget *, void *)
{
    const char *typed = Shown.name->value();
    if (typed[0])
        Shown.ok->activate();
    else
        Shown.ok->deactivate();
    bool enter = Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
    char path[FL_PATH_MAX];
    if (!enter || !typed[0] || !PathOfTyped(Shown.chooser->directory(), typed, path, sizeof path))
        return;
    if (fl_filename_isdir(path))
        Shown.chooser->directory(path);
    else
        Shown.chooser->hide();
}

bool SysChooseFile(FileChoice choice, const char *suggested, char *path, int pathSize)
{
    path[0] = 0;
    bool opening = choice == ChooseFileToOpen;
    // The chooser opens in the scene file's folder with its name ready.
    char folder[FL_PATH_MAX] = ".";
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
    Fl_Window *window = chooser.newButton->window();
    Shown.chooser = &chooser;
    Shown.name = window ? FindWidget<Fl_File_Input>(window) : nullptr;
    Shown.ok = window ? FindWidget<Fl_Return_Button>(window) : nullptr;
    if (Shown.name && Shown.ok) {
        Shown.name->callback(NameFieldChanged);
        Shown.name->when(FL_WHEN_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
        // The name alone, selected, so that typing replaces it.
        if (name && name[0]) {
            Shown.name->value(name);
            Shown.name->position(0, (int)strlen(name));
            Shown.ok->activate();
        }
    } else if (name && name[0]) {
        chooser.value(name);
    }
    chooser.show();
    while (chooser.shown() && !EndRequested())
        Fl::wait();
    Shown = {};
    if (EndRequested()) {
        chooser.hide();
        return false;
    }
    const char *chosen = chooser.value();
    if (!chosen || !chosen[0])
        return false;
    return PathOfTyped(chooser.directory(), chosen, path, pathSize);
}
