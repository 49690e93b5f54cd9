// The palette: colours added one by one between BeginPalette and
// FinishPalette become the entries of the back buffer's colour table.
#include "paint/palette.h"
#include "paint/palette_match.h"
#include "paint/palette_realize.h"
#include "sim/field.h"

// Zero at start: no palette, nothing under construction, and every entry of
// both tables black. Rebuilt by each BeginPalette / FinishPalette pair; an
// entry, once written, keeps its colour until a palette writes it again.
// Entries that no palette has written show the colour of their cell kind
// (see ShowUnwrittenEntries); PaletteColor of such an entry is 0x02000000.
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

// A cell byte that no palette has a colour for shows the colour of its
// kind (bits 0-2), shade ignored: a picture's shades merged into the cells
// without its colours ("bg.raw" found, "bg.pal" missing) then leave walls
// and grains visible in the six base colours instead of a black field.
// Kinds that have no colour either show black.
static void ShowUnwrittenEntries()
{
    for (int i = Palette.writtenCount; i < PaletteSize; i++) {
        int kind = i & CellKindMask;
        Palette.backBufferColors[i] = kind < Palette.writtenCount ? Palette.tableCopy[kind] : 0;
    }
}

int FinishPalette()
{
    if (!Palette.building)
        return 1;
    Palette.building = 0;
    for (int i = 0; i < Palette.entryCount; i++)
        Palette.backBufferColors[i] = Palette.tableCopy[i];
    if (Palette.entryCount > Palette.writtenCount)
        Palette.writtenCount = Palette.entryCount;
    ShowUnwrittenEntries();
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
