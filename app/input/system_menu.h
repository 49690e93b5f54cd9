// The program's items in the system menu, and the dispatch of every
// command to the file that carries it out.
#pragma once
#include <cstdint>
#include "display/messages.h"

// Adds the program's items to the system menu, with the keys beside them
// and the current settings checked. Called once by AppMain.
void BuildSystemMenu();

// The handler of WM_SYSCOMMAND, from the menu and from the keys: hands
// the command to its own file, and what none of them takes to the
// default window procedure.
int32_t OnSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);

// Carries out one of the program's commands (true), nothing else: no
// speed noted, no drag ended. False when no file takes it.
bool RunCommand(int32_t command);
