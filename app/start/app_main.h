// Start-up: from a hidden window to the running frame cycle.
#pragma once

// Never returns. Called once by WinMain.
[[noreturn]] void AppMain();

// Registers the program's message handlers: the menu, the mouse, the
// keys, dropped files and closing. Called by StartUp, and by tests that
// build their own start.
void RegisterHandlers();

// Everything AppMain does before the frame cycle: the window shown, the
// settings, the menu, the handlers, the motion tables, the random seed, the
// palette and the first scene, presented. Tests run it alone, without the
// endless frame cycle.
void StartUp();
