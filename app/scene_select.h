// Choosing the current scene file: the command line, dropped files, and
// saving when the window closes.
#pragma once
#include <cstdint>
#include "display/messages.h"

// Sets SceneFileName from the arguments (argc counts the program).
void ChooseSceneFile(int argc, char **argv);

int32_t OnDropFiles(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnClose(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
