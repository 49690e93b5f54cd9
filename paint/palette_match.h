// Colour matching: which cell byte a drawing in a colour value writes.
#pragma once
#include <cstdint>
#include "paint/palette.h"

// The cell byte that a drawing in color writes into the Field. Bits 24-31
// are ignored. Among the entries of Palette.backBufferColors of exactly
// that colour it takes the one that PaletteColor served last, else the
// lowest; with no exact entry, the nearest by squared RGB distance (the
// lowest index on a tie).
uint8_t MatchColorIndex(ColorValue color);

// Remembers that PaletteColor handed out entry index just now.
void NotePaletteColorServed(int index);

// The serve stamps, whole: kept aside and put back by a scene built aside,
// so that it leaves no trace in later matches.
struct ServedStampsRecord {
    uint64_t clock;
    uint64_t stamp[PaletteSize];
};
void CopyServedStamps(ServedStampsRecord &copy);
void PutBackServedStamps(const ServedStampsRecord &copy);
