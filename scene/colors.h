// The colours the cells are shown in: the six base colours, the 256 colours
// composed with a background picture, and which of the two is in use.
#pragma once
#include "paint/palette.h"

enum {
    ColorSetSize = 6,
    ColorBackground = 0,
    ColorWall = 1,
    ColorSand1A = 2,
    ColorSand1B = 3,
    ColorSand2A = 4,
    ColorSand2B = 5
};

// Indexed by cell kind. Set to the defaults at program start; changed only
// by a colour command of the scene script and by LoadScene of a file
// without a background picture. A new scene does not reset it; only
// ResetColors (tests) does.
extern ColorValue ColorSet[ColorSetSize];

// Colour of each cell byte in background mode. All zero at start; written
// by LoadBackground and by LoadScene of a file with a background picture.
extern ColorValue PaletteColors[PaletteSize];

// 1: the palette is PaletteColors (background mode); 0: ColorSet. 0 at
// start; set by LoadBackground and LoadScene, cleared by BuildNewScene when
// the script changed a colour; survives everything else. Chooses the
// colour section SaveScene writes.
extern int BackgroundFlag;

// Back to the program's start state (tests).
void ResetColors();

// Makes the six ColorSet colours the palette.
void UseColorSet();

// Makes the 256 PaletteColors the palette (background mode).
void UsePaletteColors();

// Weighted mean per channel, rounded down; weights positive.
ColorValue BlendColor(ColorValue a, ColorValue b, int weightA, int weightB);

// Merges "bg.raw" into the shade bits and installs the colours composed
// with "bg.pal". Missing files stop it quietly.
void LoadBackground();
