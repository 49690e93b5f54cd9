// How much room is left on a disk, so that no picture, recording or
// replay takes the room a scene save needs.
#pragma once
#include <cstdint>
#include <cstdio>
#include "scene/scene_file.h"

enum {
    // What every write but the scene's own leaves free on its disk: two
    // scene files, so that the scene can still be saved when the window
    // closes (the new file is written beside the old one).
    SceneRoomReserve = 2 * SceneImageMaxSize
};

// The bytes this user may still write on the file system that holds the
// open file, the open descriptor or the folder; UINT64_MAX when the
// system does not say.
uint64_t FreeBytesOfFile(FILE *file);
uint64_t FreeBytesOfDescriptor(int fd);
uint64_t FreeBytesInFolder(const char *folder);

// Whether the disk of folder ("" or "." for the current one) still has
// SceneRoomReserve free after bytes more are written there.
bool RoomLeftAfter(const char *folder, uint64_t bytes);
