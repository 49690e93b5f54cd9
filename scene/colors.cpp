// The six base colours, the 256 composed colours and the flag that says
// which of the two is the palette.
#include "scene/colors.h"

// Defaults: black background, sand-coloured walls, two cyan shades for
// grain group 1 and two reds for group 2. Written once for both the start
// values and ResetColors.
#define DEFAULT_COLOR_SET {                             \
    0x000000,  /* background */                         \
    0x40A0C8,  /* wall: red 200, green 160, blue 64 */  \
    0xDCF000,  /* sand 1 A: 0, 240, 220 */              \
    0xC8A000,  /* sand 1 B: 0, 160, 200 */              \
    0x0000FF,  /* sand 2 A: 255, 0, 0 */                \
    0x0000A0   /* sand 2 B: 160, 0, 0 */                \
}

static const ColorValue DefaultColorSet[ColorSetSize] = DEFAULT_COLOR_SET;

// The defaults at program start, which ResetColors puts back; changed by
// script colour commands and by loading a scene without a background
// picture; survives new scenes.
ColorValue ColorSet[ColorSetSize] = DEFAULT_COLOR_SET;

// Zero at start; replaced whole by LoadBackground and by loading a scene
// with a background picture; survives everything else.
ColorValue PaletteColors[PaletteSize];

// 0 at start; set by LoadBackground, LoadScene and BuildNewScene (when a
// script puts the six colours back); survives everything else.
int BackgroundFlag;

void ResetColors()
{
    for (int i = 0; i < ColorSetSize; i++)
        ColorSet[i] = DefaultColorSet[i];
    for (int j = 0; j < PaletteSize; j++)
        PaletteColors[j] = 0;
    BackgroundFlag = 0;
}

void UseColorSet()
{
    BeginPalette();
    for (int i = 0; i < ColorSetSize; i++)
        AddPaletteColor(ColorSet[i]);
    FinishPalette();
}

void UsePaletteColors()
{
    BeginPalette();
    for (int j = 0; j < PaletteSize; j++)
        AddPaletteColor(PaletteColors[j]);
    FinishPalette();
}

static int BlendChannel(int a, int b, int weightA, int weightB)
{
    return (weightA * a + weightB * b) / (weightA + weightB);
}

ColorValue BlendColor(ColorValue a, ColorValue b, int weightA, int weightB)
{
    return MakeColor(BlendChannel(ColorRed(a), ColorRed(b), weightA, weightB),
                     BlendChannel(ColorGreen(a), ColorGreen(b), weightA, weightB),
                     BlendChannel(ColorBlue(a), ColorBlue(b), weightA, weightB));
}
