// The one window and its back buffer. The back buffer is the Field itself,
// shown through the back buffer's colour table (paint/palette.h).
#pragma once
#include <cstdint>

enum { ClientWidth = 336, ClientHeight = 402 };

// Kept for the whole run; wiped only by ResetMessages (at the start of
// WinMain, and by tests). clientWidth
// and clientHeight come from the last WM_SIZE (0 until the first; 0 x 0
// while minimised).
struct WindowStateRecord {
    int destroyed;
    int clientWidth;
    int clientHeight;
    int fieldChanged;  // a handler changed the Field since the last present
};
extern WindowStateRecord WindowState;

// Copies the back buffer to the window, client width x client height.
// Called by the frame cycle every frame, by AppMain and by "Clear".
void PresentSurface();

// Gives the window a new title; nothing once the window is gone. Called
// by the title notes (display/title_note.h).
void SetWindowTitle(const char *title);

// A handler changed the Field outside the frame's own step. While the
// speed is "Stop" the frame cycle presents when it sees this; any present
// clears it. Called by the handlers that draw, erase or load a scene.
void NoteFieldChanged();

// Destroys the window: WM_DESTROY is sent at once. Called by OnClose.
void DestroyWindow();

// Ends the process with the quit code. The back buffer is the Field, so
// there is nothing to release first. Called by the pump when it takes the
// quit message.
[[noreturn]] void ExitProgram();

// WndProc's own cases of WM_SIZE (the client size from lParam) and
// WM_PAINT (copies 402 rows of client width).
void StoreClientSize(int32_t lParam);
void PaintWindow();

// Cuts a blit of width x height to the client area; false when nothing of
// it is left. Used by the backends' SysBlit.
bool ClipToClientArea(int *width, int *height);

// The window state back to its start (part of ResetMessages).
void ResetWindowState();
