// The program's items in the system menu and the commands they carry out.
#pragma once
#include <cstdint>
#include "display/messages.h"
#include "display/dialog.h"
#include "scene/settings.h"

// Adds the program's items to the system menu and checks the settings.
// Called once by AppMain.
void BuildSystemMenu();

// Puts the check marks of the five indexed settings on or takes them off,
// in the order pen, eraser, speed, sand 1, sand 2, on the items whose ids
// are the groups' bases plus the current values. Used by BuildSystemMenu
// and MoveSettingMarks.
void MarkSettings(bool checked);
// The same for the values of another settings record (those before a
// scene loaded).
void MarkSettingsOf(const SettingsRecord &settings, bool checked);
// Moves the check marks from the values of before to the current ones,
// after a scene (from a file or the undo history) replaced the settings.
void MoveSettingMarks(const SettingsRecord &before);

// Sets the speed as its menu item would, moving the check mark. Called by
// Pause and "Step one frame".
void ChooseSpeed(int speed);

int32_t OnSysCommand(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t lParam);
