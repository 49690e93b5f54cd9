// A replay's start: everything besides the inputs that decides how the
// session goes on from a frame. The scene, the gate's random source and
// schedule, the step's motion generator, the speed Pause resumes, pending
// step requests, "Drawing on", a drag in progress and the undo history.
#pragma once
#include <cstdint>
#include "app/replay/replay_bytes.h"

// Writes the start as it is now, at frame. False when it does not fit.
bool StoreReplayStart(ByteSink &sink, uint32_t frame);

// Reads a start written by StoreReplayStart. With apply false it only
// checks (every packed scene unpacked and checked; nothing changes); with
// apply true, on bytes already checked, it becomes the program's state.
// The frame it was taken at goes to *frame. False, with the source bad,
// for anything StoreReplayStart cannot have written.
bool ReadReplayStart(ByteSource &source, bool apply, uint32_t *frame);
