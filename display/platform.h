// The platform interface: everything the program needs from the window
// system, met by one backend chosen at link time. backend_fltk.cpp serves
// the real program; backend_headless.cpp serves the tests and vorl-sim.
// Nothing outside display/ knows which one runs.
#pragma once
#include <cstdint>
#include "display/menu.h"
#include "display/dialog.h"

// Connects to the display. False (with a line on standard error) when
// there is none. Called first by WinMain.
bool SysOpenDisplay();

// Makes the main window hidden, with a client area of 336 x 402 that the
// user cannot resize, a minimise button, the title, the class name and the
// icon. Called by WinMain.
bool SysCreateWindow(const char *title, const char *className, const char *iconName);

// Makes what presenting the Field needs. False when it cannot: WinMain then
// shows the "ERROR" box. Called by WinMain.
bool SysCreateBackBuffer();

// Shows the window (AppMain). The backend sends WM_SIZE as the client
// size changes and WM_PAINT when the window needs painting.
void SysShowWindow();
void SysUpdateWindow();    // paints at once, if anything is pending
void SysMinimizeWindow();  // default handling of SC_MINIMIZE
void SysDestroyWindow();   // the native window goes; DestroyWindow sends WM_DESTROY

// Shows the top-left width x height cells of the Field in the colours of
// Palette.backBufferColors. Called by PresentSurface and the paint copy.
void SysBlit(int width, int height);

// Asks for a WM_PAINT of the whole client area.
void SysInvalidate();

// Dropped files become WM_DROPFILES while accepted (AppMain).
void SysAcceptDrops(bool accept);

// Mouse capture: moves and the release outside the window still arrive.
void SysCaptureMouse();
void SysReleaseMouse();

// Turns pending window-system events into posted messages; never blocks.
void SysPollEvents();

// Sleeps until an event is pending or ms milliseconds have passed, then
// does what SysPollEvents does.
void SysWaitEvents(uint32_t ms);

// Milliseconds from an arbitrary start, wrapping at 2^32.
uint32_t SysTicks();

// Shows the menu as a modal popup at the pointer; returns the chosen
// command id, 0 when dismissed. No frame runs meanwhile.
int SysTrackPopupMenu(MenuHandle menu);

// Runs the dialog modally (see DialogBoxRun); returns its result, -1 when
// it cannot be made.
int SysRunDialog(const DialogTemplateRecord *dialog, DialogProc proc);
void SysEndDialog(int result);

// A modal box with one OK button.
void SysMessageBox(const char *text, const char *caption);

// Ends the process with the code.
[[noreturn]] void SysExitProcess(int code);
