// A replay's start: everything besides the inputs that decides how the
// session goes on from a frame. The scene, the gate's random source and
// schedule, the step's motion generator, the speed Pause resumes, pending
// step requests, "Drawing on", a drag in progress and the undo history.
#pragma once
#include <cstdint>
#include "app/replay/replay_bytes.h"
#include "app/commands/undo.h"

// Where a stored start keeps its undo steps, so that a replay can leave
// out those its inputs never reached: the four counts, then each kept
// scene (the undo steps' from the oldest, then the redo steps' from the
// last to be redone), and where the last one ends.
struct ReplayStartLayout {
    size_t countsAt;
    int count[2];    // [0] undo, [1] redo steps
    int fillers[2];  // of them, the oldest ones kept without a scene
    size_t imageAt[UndoSteps + 1];
};

// Writes the start as it is now, at frame, and where its parts lie into
// layout (may be nullptr). With flags, a scene that is still the fresh
// one BuildNewScene made is written as its recipe, and *flags says which
// (ReplayFlagRecipe); without, the scene is always its image. False when
// it does not fit.
bool StoreReplayStart(ByteSink &sink, uint32_t frame, ReplayStartLayout *layout, uint32_t *flags);

// A start's numbers, before its undo steps.
struct ReplayStartHead {
    uint32_t frame, random, gateFrame, gateOpenings, motionA, motionB;
    uint32_t resumeSpeed, steps, drawing, drag, dragX, dragY, strokeOpen;
    uint32_t undoCount, redoCount;  // the steps the history held
    uint32_t undoKept, redoKept;    // the newest of them whose scenes follow
};

// The start in parts, so that a check can take it a scene at a time:
// the head (with the scene; apply loads it and the undo steps not kept),
// then each of ReplayStartSteps kept steps by its index, then (apply
// only) the head's numbers put in force.
bool ReadReplayStartHead(ByteSource &source, uint32_t flags, bool apply, ReplayStartHead &head);
int ReplayStartSteps(const ReplayStartHead &head);
bool ReadReplayStartStep(ByteSource &source, bool apply, const ReplayStartHead &head, int index);
void ApplyReplayStartHead(const ReplayStartHead &head);

// Reads a start written by StoreReplayStart, with the file's flags. With
// apply false it only checks (every packed scene unpacked and checked, a
// recipe built aside; nothing changes); with apply true, on bytes already
// checked, it becomes the program's state. The frame it was taken at goes
// to *frame. False, with the source bad, for anything StoreReplayStart
// cannot have written.
bool ReadReplayStart(ByteSource &source, uint32_t flags, bool apply, uint32_t *frame);

// What was wrong with the last start refused, when more can be said than
// that it is damaged; "" otherwise.
const char *ReplayStartFault();
