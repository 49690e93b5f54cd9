// Text pasted onto the window (the clipboard's, at the player's paste) or
// dropped as text: the backend keeps it here and posts its handle, in
// WM_PASTE's wParam or WM_DROPFILES's lParam; the handler reads it and
// lets it go.
#pragma once
#include <cstddef>
#include <cstdint>

// Room for the link of any replay (the replays' own code checks that it
// holds the longest), so that every link the program writes can be pasted
// back; a longer text is refused for its length, as every reader of links
// refuses it.
enum { PastedTextMaxSize = 9 << 20 };

// Where a WM_PASTE's text came from, in its lParam: the clipboard, or the
// address the page was opened at (or moved to), whose fragment is a link.
enum { PastedFromClipboard = 0, PastedFromPageAddress = 1 };

// Keeps text (length bytes) in place of the text before; returns its
// handle, nonzero. A text longer than PastedTextMaxSize keeps only its
// length.
uint32_t PastedTextStore(const char *text, size_t length);

// The same for a text the backend writes in place (the page copies its
// text straight into the program's memory): *room is where its length
// bytes go, or nullptr for a text too long to keep.
uint32_t PastedTextMakeRoom(size_t length, char **room);

// The text of handle and its length; nullptr for a handle not current
// (0, finished, replaced) or a text too long to keep, whose *length still
// says how long it was (0 for a stale handle).
const char *PastedText(uint32_t handle, size_t *length);

// Lets the text go; its handle is invalid afterwards.
void PastedTextFinish(uint32_t handle);
