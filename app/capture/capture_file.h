// New files for screenshots and recordings: "vorl-YYYYMMDD-HHMMSS.png" or
// ".gif" in the current folder, "-2", "-3", ... added when a name is taken.
#pragma once
#include <cstddef>
#include <cstdio>
#include <ctime>

enum {
    CaptureNameSize = 40,    // "vorl-20261213-142501-1000.gif" and the zero
    CaptureMaxSuffix = 1000  // names tried before giving up
};

// Creates a new file named from the local time when and the extension
// ("png", "gif") and opens it for binary writing. The file never existed
// before: an existing name, a symbolic link included, is skipped for the
// next suffix and left as it is. Puts the name into name (nameSize bytes)
// and returns the open file; nullptr with errno set when no name up to
// suffix CaptureMaxSuffix could be created.
FILE *CreateCaptureFile(time_t when, const char *extension, char *name, size_t nameSize);

// Whether a capture file just written and closed (name, in the current
// folder) may stay: one that left its disk less free than the room kept
// for the scene (scene/free_space.h) is removed again, so that the scene
// can still be saved. Also false, with nothing removed, when name is null
// and the disk has less than that room already.
bool CaptureLeavesSceneRoom(const char *name);
