// The program's items in the system menu and the commands they carry out.
#pragma once
#include <cstdint>
#include "display/messages.h"
#include "display/menu.h"
#include "display/dialog.h"

// Command ids. A setting's item is its group's base plus the value.
enum {
    CmdClear = 7,
    CmdDrawingOn = 10,
    CmdAbout = 11,
    CmdPenBase = 20,      // 20-22
    CmdEraserBase = 30,   // 30-32
    CmdSpeedBase = 40,    // 40-44
    CmdSand1Base = 50,    // 50-54
    CmdSand2Base = 60     // 60-64
};

// The system menu handle, kept from BuildSystemMenu for the whole run.
extern MenuHandle SystemMenuHandle;

void BuildSystemMenu();

// Check marks of the five indexed settings on (true) or off, in the order
// pen, eraser, speed, sand 1, sand 2. Used by LoadScene.
void MarkSettings(bool checked);

int32_t OnSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t lParam);
