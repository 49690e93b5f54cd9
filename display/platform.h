// The platform interface: everything the program needs from the window
// system, met by one backend chosen at link time, each in its own folder:
// display/fltk/ serves the real program, display/web/ the page in a
// browser, and display/headless/ the tests and vorl-sim. Nothing outside display/
// knows which one runs; besides display/, only WinMain, AppMain's start-up
// and the mouse handlers in app/ call these functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include "display/menu.h"
#include "display/dialog.h"

// ---- window and back buffer

// Connects to the display. Called first by WinMain; false (with a line on
// standard error) when there is none, and WinMain then returns 1.
bool SysOpenDisplay();

// Makes the main window hidden, with a client area of 336 x 402 that the
// user cannot resize, a minimise button, the title, the class name and the
// icon (RegisterClassA, AdjustWindowRect and CreateWindowExA on Windows).
// Called once by WinMain, right after SysOpenDisplay.
bool SysCreateWindow(const char *title, const char *className, const char *iconName);

// Makes what presenting the Field needs (CreateDIBSection). Called once by
// WinMain after the window; false when it cannot, and WinMain then shows
// the "ERROR" box.
bool SysCreateBackBuffer();

// The usable part of the screen the window opens on, in pixels: without
// panels and docks where the window system tells them. Called once at
// start-up before the window is shown, by ZoomThatFitsTheScreen.
void SysScreenWorkArea(int *width, int *height);

// Shows each cell as a zoom x zoom square (zoom 1-8): the window takes a
// client area of 336 zoom x 402 zoom pixels at once and stays not
// resizable by the user; presents and paints scale without smoothing.
// The client size the backend reports (WM_SIZE) stays in cells, and every
// mouse position goes through PixelPointParam (display/zoom.h). Called by
// SetWindowZoom: at start-up before the window is shown, and by the zoom
// commands.
void SysSetZoom(int zoom);

// Shows the window (ShowWindow). Called once by AppMain at start-up. The
// backend sends WM_SIZE as the client size changes and WM_PAINT when the
// window needs painting.
void SysShowWindow();

// Paints at once if a paint is pending (UpdateWindow). Called by AppMain
// right after SysShowWindow.
void SysUpdateWindow();

// Replaces the window's title, the caption the window manager shows
// (SetWindowTextA). Called by SetWindowTitle whenever the application's
// title notes change: a screenshot's or a recording's confirmation for two
// seconds, the mark of a recording in progress, and the plain title again.
void SysSetWindowTitle(const char *title);

// Minimises the window. Called by DefaultWindowProc for SC_MINIMIZE.
void SysMinimizeWindow();

// Takes the native window away. Called by DestroyWindow (from OnClose, or
// the default handling of WM_CLOSE), which then sends WM_DESTROY itself.
void SysDestroyWindow();

// Shows the top-left width x height cells of the Field in the colours of
// Palette.backBufferColors (BitBlt). Called by PresentSurface every frame
// and by PaintWindow for each WM_PAINT.
void SysBlit(int width, int height);

// Asks for a WM_PAINT of the whole client area (InvalidateRect). Called
// by the palette messages after a realising that changed colours, and by
// the pump after shapes drawn while drawing on the window is on.
void SysInvalidate();

// Dropped files become WM_DROPFILES while accepted (DragAcceptFiles).
// Called once by AppMain at start-up.
void SysAcceptDrops(bool accept);

// Hands the player a file just written into the current folder: the page
// offers it as a download and removes its copy; the window and headless
// leave it where it is. Called by SaveReplay.
void SysOfferFile(const char *name);

// ---- the clipboard

// Puts text (length bytes, no zero needed) on the clipboard, for every
// program's paste: on X11 both the clipboard and the primary selection.
// The headless backend keeps it in Headless.clipboard. The page shows it
// in a box of its own to copy from as well, as a browser may refuse its
// clipboard. False where it could not be handed on. Called by "Copy
// replay link".
bool SysCopyText(const char *text, size_t length);

// The address the program was opened at, to stand before a link's
// fragment: the page's own (http or https, without its fragment), or
// null where there is none (the window, headless).
const char *SysPageAddress();

// Asks for the clipboard's text. It comes later (or at once) as WM_PASTE
// with the handle of the text kept by PastedTextStore (display/
// pasted_text.h) in wParam and PastedFromClipboard in lParam. The
// headless backend posts its Headless.clipboard; the page asks nothing,
// but posts the fragment of an address it is opened at or moved to that
// holds a replay link, with PastedFromPageAddress. Called by the paste
// key.
void SysRequestPaste();

// Tells the backend that a replay is opened or plays (playing 1) or no
// longer does (0): the page shows its watching controls (pause/play,
// faster, "to the end", stop) while it is 1; the window and headless
// need nothing. Called by the replay player when a replay is opened in
// the window, whenever its pause, pace or run to the end changes, and
// when it stops playing (its end, Escape, the viewer's own input, a
// refused check).
void SysReplayPlaying(int playing);

// ---- input
//
// What the backend posts (PostWindowMessage) as the user acts:
// - the mouse: WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP and WM_MOUSEMOVE, the
//   position in cells (PixelPointParam) in lParam and the buttons and
//   modifiers held (MK_*) in wParam, with every message, moves included;
// - keys: WM_KEYDOWN for every press (repeats too) of the keys it can name
//   with a virtual-key code (letters, digits, space, period, plus, minus,
//   the keypad's plus and minus, arrows, Delete, F1-F12), wParam made by
//   MakeKeyParam with the Shift and Control state at the press; then
//   WM_CHAR for the typed character, if any;
// - the system menu: WM_SYSCOMMAND SC_KEYMENU for F10, Alt+Space and the
//   menu key, SC_MOUSEMENU for the middle button (and the page's menu
//   button); SC_CLOSE for Alt+F4 and the close box, which a page lacks;
// - a drop: WM_DROPFILES with the drop's handle (display/drop.h) in wParam
//   and, when it came as text, that text's handle from PastedTextStore in
//   lParam (0 for none).

// Moves and the release outside the window still arrive while captured
// (SetCapture, ReleaseCapture). Called by the mouse handlers when a drag
// starts and when it ends.
void SysCaptureMouse();
void SysReleaseMouse();

// ---- events and time

// Turns pending window-system events into posted messages; never blocks
// (PeekMessageA). Called by PumpEvents and by every turn of WaitMs.
void SysPollEvents();

// Sleeps until an event is pending, an end signal came or ms milliseconds
// have passed, then does what SysPollEvents does. Called by WaitMs for the rest of its wait
// and by WaitForEvents while the speed is "Stop".
void SysWaitEvents(uint32_t ms);

// Milliseconds from an arbitrary start, wrapping at 2^32 (GetTickCount).
// Called by PumpEvents and WaitMs to stamp and pace the frames.
uint32_t SysTicks();

// ---- menus and dialogs

// Shows the menu as a modal popup at the pointer; returns the chosen
// command id, 0 when dismissed. No frame runs meanwhile. Called by
// TrackSystemMenu, from the default handling of SC_KEYMENU / SC_MOUSEMENU.
int SysTrackPopupMenu(MenuHandle menu);

// Runs the dialog modally (DialogBoxParamA); returns the result its
// procedure gave SysEndDialog, -1 when it cannot be made. Called by
// DialogBoxRun, which the "About" command uses.
int SysRunDialog(const DialogTemplateRecord *dialog, DialogProc proc);

// Ends the running dialog once its procedure returns (EndDialog). Called
// by EndDialog from the dialog procedure.
void SysEndDialog(int result);

// A modal box with one OK button (MessageBoxA). Called by MessageBoxOk,
// which WinMain uses when the back buffer cannot be made, start-up when
// the scene file named could not be loaded, and "Save Now" when its save
// fails.
void SysMessageBox(const char *text, const char *caption);

// A modal box with a longer text (lines kept as they are, a fixed-width
// font where the backend has one, so that columns line up) and an OK
// button, its text as large as the About box's at the window's zoom.
// Called by TextBoxOk, which the "Help" command uses.
void SysTextBox(const char *text, const char *caption);

// Which files a file chooser asks for.
enum FileChoice { ChooseFileToOpen, ChooseFileToSave };

// The system's file chooser, modal (GetOpenFileNameA, GetSaveFileNameA):
// opening offers every file first (a scene is known by its bytes), then
// scenes and replays; saving offers scenes, with "All files" beside, and
// starts at suggested (may be ""). The name field holds exactly what was
// typed. Whether to replace an existing file, and the name's extension,
// are the caller's. Copies the chosen path into path when it
// fits with its zero and returns true; false when the player cancelled,
// the chooser failed or the path did not fit (then path is ""). No frame
// runs meanwhile. Called by the "Open..." and "Save as..." commands.
bool SysChooseFile(FileChoice choice, const char *suggested, char *path, int pathSize);

// A modal box with the text and two buttons, "Yes" and "No"
// (MessageBoxA with MB_YESNO and the second button the default); returns
// true for "Yes", false for "No", for Return and for a box closed without
// an answer or by an end signal (display/end_request.h). No frame runs meanwhile. Called by
// MessageBoxYesNo, which the application uses when the scene cannot be
// saved as the window closes or before a dropped file is opened, to ask
// whether to go on anyway.
bool SysAskYesNo(const char *text, const char *caption);

// ---- the end

// Ends the process with the code. Called by ExitProgram when the pump
// takes the quit message.
[[noreturn]] void SysExitProcess(int code);
