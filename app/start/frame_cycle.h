// The frame cycle that drives the running program: its only loop.
#pragma once

// The hold of a stopped cycle: while the speed is "Stop", waits for
// events and presents whenever a handler changed the Field, without
// stepping. True when it ended for a requested step (the speed still
// "Stop"; the request is taken), false when the speed became another (any
// requests left are dropped).
bool HoldWhileStopped();

// The endless frame cycle: step, gate, pump, present, hold while stopped,
// wait. Never returns; the process ends when the quit message is pumped.
[[noreturn]] void RunFrames();
