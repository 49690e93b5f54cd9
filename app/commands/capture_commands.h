// The commands that take pictures of the field: "Screenshot" and "Record
// GIF".
#pragma once
#include <cstdint>

// Carries out command when it is one of the two; false for any other.
bool RunCaptureCommand(int32_t command);
