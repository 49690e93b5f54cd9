// The player's commands that change which scene is played: a dropped
// scene file, and closing the window.
#pragma once
#include <cstdint>
#include "display/messages.h"

// LoadScene with the menu's check marks moved from the settings before to
// the loaded ones. A refused file changes nothing, marks included.
// Returns LoadScene's result.
int LoadSceneAndMarks();

// What a drop of the file droppedName does (a name that fits
// SceneNameSize); "Open..." does it with the chosen file.
void OpenFileAsDropped(const char *droppedName);

// Saves the scene, then opens the first dropped file; a replay file is
// played instead, and nothing is saved. When the save fails or the scene
// has no file the player is asked first; "No" leaves everything as it was.
int32_t OnDropFiles(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
// Saves the scene and closes the window. When the save fails or the scene
// has no file the player is asked first; "No" keeps the program running.
int32_t OnClose(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
