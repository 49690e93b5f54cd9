// What the parts of the FLTK backend share. Only the files of display/fltk/
// include this.
#pragma once
#include <cstdint>

class Fl_Window;
class Fl_RGB_Image;

// The main window, or null before SysCreateWindow.
Fl_Window *FltkMainWindow();

// The main window when it can be drawn on (shown, not destroyed), else
// null; painting tells whether FLTK's draw() runs, which has made the
// window current already.
Fl_Window *FltkDrawableWindow(bool *painting);

// The icon "ICON_1" as an image, made on first use.
Fl_RGB_Image *FltkIconImage();

// Where the system menu opens, in screen coordinates: at the pointer when
// a button opened it, at the client's top-left corner for the keyboard.
void FltkMenuAnchor(int *rootX, int *rootY);

// The size of the menu's and the dialogs' text: FLTK's normal size up to
// zoom 2, growing with the zoom beyond, so that it stays readable beside a
// field shown large on a large screen.
int FltkTextSize();

// The FLTK shortcut of a key as the menu model keeps it (MakeKeyParam),
// 0 when FLTK has no key for it. Used to show the keys beside the items.
int FltkShortcutOf(uint32_t keyParam);

// Sends WM_SIZE: 0 x 0 while minimised, else the client size. Called by
// the main window's show and hide, and by the watch of FltkWatchHidden.
void FltkSendClientSize(bool minimized);

// Watches the window manager's word that the main window is minimised
// while it stays mapped. Called once by SysCreateWindow.
void FltkWatchHidden();

// Nothing draws on the main window any more: it was destroyed from
// outside, or the display is lost. Called by fltk_display_loss.cpp.
void FltkForgetWindow();

// Puts in the handlers of X errors and of the lost connection, and the
// watch for the main window destroyed by another program. Called once by
// SysOpenDisplay.
void FltkWatchDisplayLoss();

// True once the connection to the display is lost: the exit must not
// talk to the server.
bool FltkDisplayLost();
