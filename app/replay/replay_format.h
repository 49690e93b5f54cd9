// The replay file's constants and its inputs: what each recorded input is,
// and how one is written and read (see docs/replay-file.md).
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_bytes.h"
#include "scene/byte_pack.h"
#include "scene/scene_file.h"

#define REPLAY_MAGIC "VORLREPLAY"
// What a replay file's name ends with, as the program writes it.
#define REPLAY_FILE_EXTENSION ".vorlreplay"

enum {
    ReplayMagicSize = 10,
    // 2: the end carries the replay's time; the start keeps only the undo
    // steps its inputs can reach. Version 1 files are refused with that
    // reason (they were made by builds that never left a session).
    ReplayVersion = 2,
    ReplayHeaderSize = ReplayMagicSize + 2 + 2 + 4 + 4,  // magic, version, flags, two lengths
    ReplayChecksumSize = 4,
    // The header's flags. Recipe: the start's scene is the recipe of a
    // fresh scene, not its image. Timed: every input carries the replay's
    // time since the input before, so that watching keeps the session's
    // own pace where frames ran as fast as they could.
    ReplayFlagRecipe = 1,
    ReplayFlagTimed = 2,
    ReplayFlagsKnown = ReplayFlagRecipe | ReplayFlagTimed,
    // The start: the scene and up to UndoSteps kept scenes, packed.
    ReplayStartMaxBytes = 4 << 20,
    // The inputs after it.
    ReplayInputMaxBytes = 2 << 20,
    ReplayFileMaxBytes = ReplayHeaderSize + ReplayStartMaxBytes + ReplayInputMaxBytes + ReplayChecksumSize,
    // The longest single input: a packed scene with its kind and numbers.
    ReplayInputLargest = 32 + (int)PackedSizeBound(SceneImageMaxSize),
    // Frames a step request may still wait for at a replay's start.
    ReplayStepsMax = 1 << 20,
    // The frames from a replay's start to its end. The journal takes a
    // fresh start every ReplayFramesMax / 2 frames as well as every 10
    // minutes, so that it never writes more: 20 minutes of frames at 4.6
    // ms each, faster than any speed but "No wait" runs.
    ReplayFramesMax = 1 << 18,
    // Inputs that carry a scene ("Clear", a scene opened). The journal
    // takes a fresh start before it would keep more; their check is what
    // costs time.
    ReplaySceneInputsMax = 200,
    // The longest a frame counts in a replay's time (the slowest speed).
    ReplayFrameMsMax = 120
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
    InputEnd = 12,         // the moment the replay was saved, with its time; nothing follows
    // In the file only: "Clear" with the new scene as its recipe. Read as
    // InputClear with the scene it builds.
    InputClearRecipe = 13
};

// One input as decoded. image/imageLength only for InputClear and
// InputSceneOpened (the image points into the caller's buffer).
struct ReplayInput {
    int kind;
    uint32_t frame;       // frames run before it was handled
    uint32_t buttons;     // InputMove: MK_LBUTTON | MK_RBUTTON held
    int32_t x, y;         // InputLeftDown, InputRightDown, InputMove
    uint32_t command;     // InputCommand
    uint32_t ms;          // InputEnd: the replay's time; in a timed replay, every input's time
    const uint8_t *image;
    size_t imageLength;
    bool asRecipe;        // InputClear: written as its scene's recipe when it is one
};

// What the coding of the next input counts from: each frame and point is
// written as the difference to the last one, and in a timed replay the
// time too.
struct ReplayCursor {
    uint32_t frame;
    int32_t x, y;
    uint32_t ms;
    bool timed;  // the header's ReplayFlagTimed
};

// How long a frame counts in a replay's time at speed: its pace, a
// frame run by a step as long as one at "Normal", and one at "No wait" as
// long as one at the fastest pace a file may set (a timed replay keeps
// the time "No wait" frames took instead).
uint32_t ReplayFrameMs(int speed);
bool IsNoWaitSpeed(int speed);

// Whether a command is one a replay carries out again ("Clear" is an
// input of its own).
bool IsReplayedCommand(uint32_t command);

// Writes one input (input.frame >= cursor.frame) and moves the cursor.
void PutReplayInput(ByteSink &sink, ReplayCursor &cursor, const ReplayInput &input);

// Reads and checks one input, unpacking a scene into image
// (SceneImageMaxSize bytes). False, with the source bad, for anything
// PutReplayInput cannot have written.
bool GetReplayInput(ByteSource &source, ReplayCursor &cursor, ReplayInput &input, uint8_t *image);
