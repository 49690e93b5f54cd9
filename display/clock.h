// The millisecond clock the FLTK and headless backends read (the web
// backend reads the browser's).
#pragma once
#include <cstdint>

// Milliseconds of the monotonic clock, wrapping at 2^32: never jumps when
// the wall clock is set. SysTicks of the FLTK backend, and of the headless
// one with its real clock on.
uint32_t MonotonicMs();
