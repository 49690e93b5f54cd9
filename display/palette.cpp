// The palette: colours added one by one between BeginPalette and
// FinishPalette become the entries of the back buffer's colour table.
#include "display/palette.h"
#include "display/palette_match.h"
#include "display/palette_realize.h"

// Zero at start: no palette, nothing under construction, and every entry of
// both tables black. Entries that no palette has written stay black, and
// PaletteColor of such an entry is 0x02000000. Rebuilt by each
// BeginPalette / FinishPalette pair; the tables are never cleared.
PaletteRecord Palette;

void BeginPalette()
{
    if (Palette.entryCount > 0) {
        ReleaseLogicalPalette();
        Palette.entryCount = 0;
    }
    Palette.building = 1;
}

int AddPaletteColor(ColorValue color)
{
    if (Palette.entryCount >= PaletteSize || !Palette.building)
        return 1;
    Palette.tableCopy[Palette.entryCount] = color & ColorRgbBits;
    Palette.entryCount++;
    return 0;
}

int FinishPalette()
{
    if (!Palette.building)
        return 1;
    Palette.building = 0;
    for (int i = 0; i < Palette.entryCount; i++)
        Palette.backBufferColors[i] = Palette.tableCopy[i];
    InstallLogicalPalette();
    return 0;
}

ColorValue PaletteColor(int index)
{
    // Callers pass entries of the installed palette; anything else names
    // the cell byte it would be stored in, never memory beside the table.
    index &= PaletteSize - 1;
    NotePaletteColorServed(index);
    return PaletteRelativeFlag | Palette.tableCopy[index];
}
