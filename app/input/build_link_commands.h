// The window's side of build links: "Copy build link" puts the scene's
// build on the clipboard; a pasted or dropped build link opens as a new
// scene file, build-link.vorl (or -2, ...) beside the player's, which one
// Undo takes back.
#pragma once
#include <cstddef>

// The scene's build link to the clipboard, as "Copy replay link" does the
// session's.
void CopyBuildLink();

// Opens the build link in text (length bytes): the scene is saved first
// (a failure asks, as a drop does), then the link's scene loads as a
// dropped scene file does and is saved at once to a name no file has;
// the title says which. A refused link changes nothing and the title
// says why.
void OpenBuildLinkInWindow(const char *text, size_t length);

// Why the last build link opened was refused, or null when it loaded
// (and before any).
const char *BuildLinkRefusal();
