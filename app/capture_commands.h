// The commands that keep and take back what the player made: "Undo",
// "Redo", "Screenshot" and "Record GIF".
#pragma once
#include <cstdint>

// Carries out command when it is one of the four; false for any other,
// which OnSysCommand then handles itself.
bool CarryOutCaptureCommand(int32_t command);

// What follows each present (the frame cycle's, the stopped cycle's, and
// those of "Clear", "Undo" and "Redo"): the recording's next picture, and
// a title note that has had its time taken down.
void AfterFramePresented();
