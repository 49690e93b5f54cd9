// The "Screenshot" command: the field as shown, as a PNG file.
#pragma once

// Writes the field, one pixel per cell in the colours shown, to a new
// "vorl-YYYYMMDD-HHMMSS.png" in the current folder (never over an existing
// file) and notes its name in the title for two seconds; a failure is
// noted there and on standard error, and leaves no file. Nor does one
// that would leave the disk less free than a scene save needs.
void TakeScreenshot();
