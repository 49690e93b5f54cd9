// The palette's side of the window: realising on request and the palette
// messages of WndProc.
#pragma once
#include <cstdint>

// Realises the palette again if WM_PALETTEISCHANGING asked for it, and
// repaints when colours changed. Called at the end of every PumpEvents
// and WaitMs.
void RealizePendingPalette();

// WndProc's palette cases. Each returns 0.
int32_t HandlePaletteMessage(uint32_t message, uint32_t wParam);
