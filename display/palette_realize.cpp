// Realising the palette and the window messages that ask for it.
#include "display/palette_realize.h"
#include "display/messages.h"
#include "display/platform.h"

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

// Realises and, when the display's colours changed, repaints the window.
static void RealizeAndRepaint()
{
    if (RealizeWindowPalette() > 0)
        SysInvalidate();
}

void RealizePendingPalette()
{
    if (!Palette.realizePending)
        return;
    Palette.realizePending = 0;
    RealizeAndRepaint();
}

int32_t HandlePaletteMessage(uint32_t message, uint32_t wParam)
{
    switch (message) {
    case WM_PALETTEISCHANGING:
        // Another window is about to realise: realise ours again at the
        // end of the next pump, not in the middle of its change.
        if (Palette.entryCount > 0)
            Palette.realizePending = 1;
        break;
    case WM_PALETTECHANGED:
        if (wParam == (uint32_t)MainWindow)
            break;  // caused by our own realising
        RealizeAndRepaint();
        break;
    case WM_QUERYNEWPALETTE:
        // The logical palette, when there is one, is already selected.
        RealizeAndRepaint();
        break;
    default:
        break;
    }
    return 0;
}
