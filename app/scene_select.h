// Choosing the current scene file: the command line, dropped files, and
// saving when the window closes.
#pragma once
#include <cstdint>
#include "display/messages.h"

// Sets SceneFileName from the arguments (argc counts the program).
// One argument names the scene file; none or more than one, or a name of
// more than 255 characters (refused with a line on standard error), give
// "Default.vorl".
void ChooseSceneFile(int argc, char **argv);

// LoadScene with the menu's check marks moved from the settings before to
// the loaded ones. A refused file changes nothing, marks included.
// Returns LoadScene's result.
int LoadSceneAndMarks();

// Loads the current scene file or, failing that, builds a new scene. A
// file named on the command line that exists but does not load is never
// saved over: the current name is emptied (SaveScene then writes nothing).
void LoadStartScene();

int32_t OnDropFiles(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnClose(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
