// "Save replay": the session's replay (or, while one is watched in the
// window, that replay as it is) into a new file beside the screenshots.
#pragma once

// Writes "vorl-YYYYMMDD-HHMMSS.vorlreplay" (never over an existing file)
// and notes "saved NAME" in the title, or why it failed: also when it
// would leave the disk less free than a scene save needs (no file then).
void SaveReplay();
