// The frame cycle that drives the running program.
#pragma once
#include "scene/settings.h"

// One frame of the simulation: the step with the current sand kinds and
// count, then (when runGate) the gate schedule. Called by RunFrames, and
// by vorl-sim and the benchmarks, which run frames without the window.
void RunSimulationFrame(bool runGate);

// What the handlers ask of the frame cycle. Lives to exit; wiped by
// ResetFrameCycle (tests).
struct FrameCycleRecord {
    int stepsRequested;  // while stopped: frames to run, one per request
};
extern FrameCycleRecord FrameCycle;

// Asks for exactly one more frame (step, gate, pump, present) while the
// speed is "Stop"; requests made in one pump each get their frame. Called
// by the "Step one frame" command.
void RequestFrameStep();

// The hold of a stopped cycle: while the speed is "Stop", waits for
// events and presents whenever a handler changed the Field, without
// stepping. True when it ended for a requested step (the speed still
// "Stop"; the request is taken), false when the speed became another (any
// requests left are dropped).
bool HoldWhileStopped();

void ResetFrameCycle();

// The endless frame cycle: step, gate, pump, present, hold while stopped,
// wait. Never returns; the process ends when the quit message is pumped.
[[noreturn]] void RunFrames();
