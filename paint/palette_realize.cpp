// The logical palette and its realising: which entries the display must
// take again. Asking for the repaint that follows is the window layer's.
#include "paint/palette_realize.h"

RealizedPaletteRecord RealizedPalette;

void InstallLogicalPalette()
{
    RealizedPalette.logicalCount = Palette.entryCount;
    for (int i = 0; i < Palette.entryCount; i++)
        RealizedPalette.logicalColors[i] = Palette.tableCopy[i];
    RealizeWindowPalette();
}

void ReleaseLogicalPalette()
{
    RealizedPalette.logicalCount = 0;
}

int RealizeWindowPalette()
{
    RealizedPalette.realizeCalls++;
    int changed = 0;
    for (int i = 0; i < RealizedPalette.logicalCount; i++) {
        ColorValue color = RealizedPalette.logicalColors[i];
        if (i >= RealizedPalette.realizedCount || RealizedPalette.realizedColors[i] != color)
            changed++;
        RealizedPalette.realizedColors[i] = color;
    }
    if (RealizedPalette.logicalCount > RealizedPalette.realizedCount)
        RealizedPalette.realizedCount = RealizedPalette.logicalCount;
    return changed;
}
