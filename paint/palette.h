// The palette: the back buffer's colour table, built colour by colour, and
// the colour in which a drawing writes a chosen cell byte.
#pragma once
#include <cstdint>

// Colour value: red bits 0-7, green 8-15, blue 16-23, 0 in bits 24-31
// (0x02 there in the palette-relative colours of PaletteColor).
typedef uint32_t ColorValue;

inline ColorValue MakeColor(int red, int green, int blue) {
    return (ColorValue)((red & 255) | (green & 255) << 8 | (blue & 255) << 16);
}
inline int ColorRed(ColorValue c) { return c & 255; }
inline int ColorGreen(ColorValue c) { return (c >> 8) & 255; }
inline int ColorBlue(ColorValue c) { return (c >> 16) & 255; }

enum { PaletteSize = 256, PaletteRelativeFlag = 0x02000000, ColorRgbBits = 0xFFFFFF };

// Rebuilt whole by each BeginPalette / FinishPalette pair; lives to exit.
// The colour table copy and the back buffer's colour table are never
// cleared: entries above the count keep what an earlier palette wrote.
struct PaletteRecord {
    int32_t entryCount;               // 0 = none installed
    int building;                     // between BeginPalette and FinishPalette
    ColorValue tableCopy[PaletteSize];     // colours as they are added
    ColorValue backBufferColors[PaletteSize]; // what each cell byte shows as
    int32_t writtenCount;             // entries below it were written by some palette
    int realizePending;               // set by WM_PALETTEISCHANGING
};
extern PaletteRecord Palette;

// A palette is built whole: BeginPalette, one AddPaletteColor per entry
// from 0 up, FinishPalette. UseColorSet and UsePaletteColors (scene/) do
// it at start-up, for a new scene's script or picture and for a loaded
// scene.
void BeginPalette();
int AddPaletteColor(ColorValue color);  // 0 added, 1 refused
int FinishPalette();                    // 0 installed, 1 nothing to install

// The palette-relative colour of entry index: drawing in it writes the
// cell byte index. The gate, the new scene, the script and the pen use it.
ColorValue PaletteColor(int index);
