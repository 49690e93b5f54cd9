// What the web backend's files share among themselves.
#pragma once

// The menu's choice was a command, which may have written a screenshot or
// a recording for the page to hand on.
void WebNoteMenuChoice();
