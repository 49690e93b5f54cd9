// Text pasted onto the window (the clipboard's, at the player's paste) or
// dropped as text: the backend keeps it here and posts its handle, in
// WM_PASTE's wParam or WM_DROPFILES's lParam; the handler reads it and
// lets it go.
#pragma once
#include <cstddef>
#include <cstdint>

// Room for the link of a long session; longer texts are refused by name.
enum { PastedTextMaxSize = 1 << 20 };

// Keeps text (length bytes) in place of the text before; returns its
// handle, nonzero. A text longer than PastedTextMaxSize keeps only its
// length.
uint32_t PastedTextStore(const char *text, size_t length);

// The text of handle and its length; nullptr for a handle not current
// (0, finished, replaced) or a text too long to keep, whose *length still
// says how long it was (0 for a stale handle).
const char *PastedText(uint32_t handle, size_t *length);

// Lets the text go; its handle is invalid afterwards.
void PastedTextFinish(uint32_t handle);
