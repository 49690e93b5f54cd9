// The logical palette and its realising. There is no hardware palette
// behind it: realising compares the logical palette with the colours
// realised last time; the window layer repaints when that changed any.
#pragma once
#include <cstdint>
#include "paint/palette.h"

// The logical palette (a copy of the installed entries, made by
// FinishPalette, released by BeginPalette) and the colours the display
// took from the last realising. Zero at start; lives to exit. Another
// window that takes the display's palette overwrites realizedColors.
struct RealizedPaletteRecord {
    int logicalCount;                   // 0 = no logical palette selected
    ColorValue logicalColors[PaletteSize];
    int realizedCount;
    ColorValue realizedColors[PaletteSize];
    int realizeCalls;                   // how often a palette was realised
};
extern RealizedPaletteRecord RealizedPalette;

// FinishPalette: makes the logical palette from the installed entries,
// selects it and realises it (without a repaint).
void InstallLogicalPalette();
// BeginPalette: the window goes back to the default palette.
void ReleaseLogicalPalette();
// Realises the selected palette; returns how many entries changed since
// the last realising (0 while the default palette is selected).
int RealizeWindowPalette();
