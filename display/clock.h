// The millisecond clock both backends read.
#pragma once
#include <cstdint>

// Milliseconds of the monotonic clock, wrapping at 2^32: never jumps when
// the wall clock is set. SysTicks of the FLTK backend, and of the headless
// one with its real clock on.
uint32_t MonotonicMs();
