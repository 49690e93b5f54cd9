// Showing the Field: every present of the running program but the first,
// and what follows each one.
#pragma once

// What follows each present: the recording's next picture, and a title
// note that has had its time taken down.
void AfterFramePresented();

// Presents the Field and does what follows each present: the frame
// cycle's, the stopped cycle's, and those of "Clear", "Undo" and "Redo".
void PresentFrame();
