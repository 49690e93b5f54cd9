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
    // The current scene file's name as set ("" for none), and why the last
    // load or save failed: whether a dropped file was loaded, and why not.
    const char *(*sceneFileName)();
    const char *(*sceneFailureReason)();
    // Saves the scene without asking anyone and ends the process: the
    // window is gone (the display was lost). why says what happened, for
    // the line on standard error.
    void (*endNow)(const char *why);
};

// Filled once by AppMain before the first frame; all null until then (a
// backend then saves nothing). Lives to exit.
extern SessionRecord Session;
