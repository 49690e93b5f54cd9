// The commands that keep and take back what the player made: "Undo",
// "Redo", "Screenshot" and "Record GIF".
#pragma once
#include <cstdint>

// Carries out command when it is one of the four; false for any other,
// which OnSysCommand then handles itself.
bool CarryOutCaptureCommand(int32_t command);

// What follows each present: the recording's next picture, and a title
// note that has had its time taken down.
void AfterFramePresented();

// Presents the Field and does what follows each present. Every present of
// the running program but the first goes through it: the frame cycle's,
// the stopped cycle's, and those of "Clear", "Undo" and "Redo".
void PresentFrame();
