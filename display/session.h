// What a backend that cannot wait for a close message asks of the
// application: the web page is left without one (a closed tab sends
// none), and offers the scene as a download; the window's connection to
// the display can break. The window system layer
// knows nothing of scenes; the application fills these in.
#pragma once

struct SessionRecord {
    // Saves the scene to the current scene file now. Returns that file's
    // name, or null when nothing was saved (no file, or the save failed,
    // with a line on standard error).
    const char *(*saveScene)();
    // Writes the scene as a scene file named path, leaving the current
    // scene file as it is; true when written whole.
    bool (*saveSceneCopy)(const char *path);
    // The current scene file's name without its folders ("Default.vorl"
    // when there is none), to name the download.
    const char *(*sceneBaseName)();
    // Why the dropped file name, just handled, was not opened: a reason,
    // or null when it was (a scene loaded as the current one, a replay
    // loaded to play).
    const char *(*dropRefusal)(const char *name);
    // Why the pasted text just handled (WM_PASTE) was not played as a
    // replay link: a reason, or null when it loaded to play.
    const char *(*pasteRefusal)();
    // The largest file a drop can open, a scene or a replay: the page
    // reads no more of a file than this and one byte.
    long largestOpenedFile;
    // Saves the scene without asking anyone and ends the process: the
    // window is gone (the display was lost). why says what happened, for
    // the line on standard error.
    void (*endNow)(const char *why);
};

// Filled once by AppMain before the first frame; all null until then (a
// backend then saves nothing). Lives to exit.
extern SessionRecord Session;
