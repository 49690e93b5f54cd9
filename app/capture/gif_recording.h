// Recording what the window shows as an animated GIF: one picture per
// presented frame, "vorl-YYYYMMDD-HHMMSS.gif" in the current folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include "app/capture/capture_file.h"
#include "scene/free_space.h"
#include "scene/scene_file.h"

enum {
    // A recording ends by itself at whichever comes first, so that a
    // forgotten one cannot fill the disk: 9000 pictures (five minutes at
    // "Normal"), or 64 MiB written.
    RecordingMaxPictures = 9000,
    RecordingMaxBytes = 64 * 1024 * 1024,
    // It also ends while its disk still has room for the next picture
    // (FieldGifPictureMaxBytes at the recording's zoom) and the room kept
    // for the scene, so that the scene can still be saved when the window
    // closes; nor does it start without that room.
    RecordingSceneReserve = SceneRoomReserve
};

// Zero at start; set by StartGifRecording, cleared when the recording
// ends; not part of a scene (survives "Clear", loads and undo); lives to
// exit.
struct GifRecordingRecord {
    int active;
    FILE *file;
    char name[CaptureNameSize];
    uint64_t diskReserve;  // bytes the disk must keep free meanwhile
};
extern GifRecordingRecord GifRecording;

// The "Record GIF" command: starts a recording, or stops the one running.
void ToggleGifRecording();

// Creates the file and records the field as it is now as the first
// picture, at the window's zoom (each cell a zoom x zoom square); the title shows the recording until it stops. A file that
// cannot be made is reported in the title and on standard error.
void StartGifRecording();

// Completes and closes the file, and says so in the title for a moment.
// Nothing when no recording runs. Also called when the window closes, so
// the file is whole before the program ends.
void StopGifRecording();

// Adds the picture just presented, shown for the current speed's frame
// delay. Called after every present of the frame cycle; nothing when no
// recording runs. Stops the recording at its limits and when its disk is
// nearly full, saying why in the title.
void RecordPresentedFrame();
