// The frame cycle that drives the running program.
#pragma once
#include "scene/settings.h"

// Milliseconds between frames for a speed; 0 for "Stop" and "No wait".
// RunFrames waits this long after each frame.
int FrameDelay(int speed);

// One frame of the simulation: the step with the current sand kinds and
// count, then (when runGate) the gate schedule. Called by RunFrames, and
// by vorl-sim and the benchmarks, which run frames without the window.
void RunSimulationFrame(bool runGate);

// The endless frame cycle: step, gate, pump, present, hold while stopped,
// wait. Never returns; the process ends when the quit message is pumped.
[[noreturn]] void RunFrames();
