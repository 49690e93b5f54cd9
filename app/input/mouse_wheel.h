// The mouse wheel over the field: the pen's size, or the eraser's while
// the right button is held.
#pragma once
#include <cstdint>
#include "display/messages.h"

// The handler of WM_MOUSEWHEEL: each notch away from the player chooses
// the next larger size, towards the player the next smaller, by sending the
// size's menu command (WM_SYSCOMMAND), so that the menu's marks move and
// a replay records and plays it as a menu choice; a note says the size.
// At either end the size stays and the note says so.
int32_t OnMouseWheel(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
