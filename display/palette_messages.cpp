// The window messages about the palette, and the realising they ask for:
// when the display's colours changed, the window is painted again.
#include "display/palette_messages.h"
#include "display/messages.h"
#include "display/platform.h"
#include "paint/palette.h"
#include "paint/palette_realize.h"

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
