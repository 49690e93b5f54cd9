// The program's items in the system menu and the commands they carry out.
#pragma once
#include <cstdint>
#include "display/messages.h"
#include "display/dialog.h"

// Adds the program's items to the system menu and checks the settings.
// Called once by AppMain.
void BuildSystemMenu();

int32_t OnSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t lParam);
