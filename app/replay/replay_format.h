// The replay file's constants and its inputs: what each recorded input is,
// and how one is written and read (see docs/replay-file.md).
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_bytes.h"
#include "scene/byte_pack.h"
#include "scene/scene_file.h"

#define REPLAY_MAGIC "VORLREPLAY"

enum {
    ReplayMagicSize = 10,
    ReplayVersion = 1,
    ReplayHeaderSize = ReplayMagicSize + 2 + 2 + 4 + 4,  // magic, version, flags, two lengths
    ReplayChecksumSize = 4,
    // The start: the scene and up to UndoSteps kept scenes, packed.
    ReplayStartMaxBytes = 4 << 20,
    // The inputs after it.
    ReplayInputMaxBytes = 2 << 20,
    ReplayFileMaxBytes = ReplayHeaderSize + ReplayStartMaxBytes + ReplayInputMaxBytes + ReplayChecksumSize,
    // The longest single input: a packed scene with its kind and numbers.
    ReplayInputLargest = 32 + (int)PackedSizeBound(SceneImageMaxSize),
    // Frames a step request may still wait for at a replay's start.
    ReplayStepsMax = 1 << 20
};

// The kinds of recorded inputs, as their byte in the file.
enum ReplayInputKind {
    InputLeftDown = 1,
    InputRightDown = 2,
    InputLeftUp = 3,
    InputRightUp = 4,
    InputMove = 5,         // a move during a drag: the buttons held and the point
    InputCommand = 6,      // a menu command or a key's command that changes the scene or settings
    InputSpeedNoted = 7,   // any other command, or a drop that did not load: the speed Pause resumes is noted
    InputMenuOpened = 8,   // the menu opened: the speed is noted and any drag ends
    InputClear = 9,        // "Clear", with the new scene it built
    InputSceneOpened = 10, // a scene file loaded, with its image
    InputMark = 11,        // a later replay may start here: the frame and the point start afresh
    InputEnd = 12          // the moment the replay was saved; nothing follows
};

// One input as decoded. image/imageLength only for InputClear and
// InputSceneOpened (the image points into the caller's buffer).
struct ReplayInput {
    int kind;
    uint32_t frame;       // frames run before it was handled
    uint32_t buttons;     // InputMove: MK_LBUTTON | MK_RBUTTON held
    int32_t x, y;         // InputLeftDown, InputRightDown, InputMove
    uint32_t command;     // InputCommand
    const uint8_t *image;
    size_t imageLength;
};

// What the coding of the next input counts from: each frame and point is
// written as the difference to the last one.
struct ReplayCursor {
    uint32_t frame;
    int32_t x, y;
};

// Whether a command is one a replay carries out again ("Clear" is an
// input of its own).
bool IsReplayedCommand(uint32_t command);

// Writes one input (input.frame >= cursor.frame) and moves the cursor.
void PutReplayInput(ByteSink &sink, ReplayCursor &cursor, const ReplayInput &input);

// Reads and checks one input, unpacking a scene into image
// (SceneImageMaxSize bytes). False, with the source bad, for anything
// PutReplayInput cannot have written.
bool GetReplayInput(ByteSource &source, ReplayCursor &cursor, ReplayInput &input, uint8_t *image);
