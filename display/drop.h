// Files dropped onto the window. The backend stores the decoded list of
// plain paths and posts WM_DROPFILES with the drop handle in wParam.
#pragma once
#include <cstdint>

enum { DropListSize = 8192 };

// Keeps a newline-separated list of plain paths; returns its handle
// (nonzero) for WM_DROPFILES, 0 when the list is empty or too long.
// Called by the backend when files are dropped.
uint32_t DropStoreFiles(const char *paths);

// Number of files in the drop, or 0 for an unknown handle.
int DropFileCount(uint32_t drop);

// Copies name index of the drop into buffer when it fits with its
// terminating zero, else leaves buffer empty. Returns the name's full
// length, so that a caller can tell a name that did not fit; -1 when
// there is no such name. OnDropFiles takes name 0 only.
int DropFileName(uint32_t drop, int index, char *buffer, int bufferSize);

// Releases the drop; its handle is invalid afterwards. OnDropFiles calls it
// for every drop it gets.
void DropFinish(uint32_t drop);

// Decodes a text/uri-list or plain path list as desktops send it (file://
// URIs with percent escapes, CR LF or LF separated) into plain paths, one
// per line. Returns false when the result does not fit out.
bool DecodeDroppedText(const char *text, char *out, int outSize);
