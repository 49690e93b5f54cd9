// The keys that stand for commands: one table, read by the WM_KEYDOWN
// handler and by the menu, which shows each command's first key.
#pragma once
#include <cstdint>
#include "display/menu.h"
#include "display/messages.h"

struct ShortcutRecord {
    uint32_t virtualKey;
    uint32_t modifiers;  // KeyShift and KeyControl, all held exactly
    int32_t command;     // a command id of app/commands/menu_ids.h
};
extern const ShortcutRecord Shortcuts[];
extern const int ShortcutCount;

// The command of a WM_KEYDOWN's wParam, 0 when the key stands for none.
int32_t ShortcutCommand(uint32_t keyParam);

// Puts each command's first key beside its item. Called by
// BuildSystemMenu once the items exist.
void ShowShortcuts(MenuHandle menu);

// The handler of WM_KEYDOWN: a key that stands for a command sends
// WM_SYSCOMMAND with its id, the path a menu choice takes.
int32_t OnKeyDown(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
