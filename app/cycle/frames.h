// One frame of the simulation, and what the handlers ask of the frame
// cycle (app/start/frame_cycle.h), which runs the frames.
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

void ResetFrameCycle();
