// "About vorl": the box with the program's name and version.
#pragma once
#include <cstdint>
#include "display/dialog.h"

// Shows the box for CmdAbout and waits until it is closed; false for any
// other command.
bool RunAboutCommand(int32_t command);

int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t lParam);
