// Several palette entries may share one colour (a scene script can make
// the wall colour equal to the background colour). A plain nearest-colour
// match would then write the lowest of those entries: the border frame
// would be drawn as empty cells and grains would walk off the field. So
// PaletteColor stamps the entry it serves, and a drawing in a colour that
// the stamped entry still has writes that entry's byte. The callers pass
// PaletteColor (i) straight to the primitive, so the last stamp for a
// colour is the entry they meant.
#include "paint/palette_match.h"

// Serve stamps of the palette entries: 0 = never served, higher = later.
// Wiped by nothing; lives to exit. A stamp counts only while the entry
// still has the colour being matched, so a rebuilt palette needs no reset.
static ServedStampsRecord Served;

void CopyServedStamps(ServedStampsRecord &copy)
{
    copy = Served;
}

void PutBackServedStamps(const ServedStampsRecord &copy)
{
    Served = copy;
}

void NotePaletteColorServed(int index)
{
    if (index < 0 || index >= PaletteSize)
        return;
    Served.stamp[index] = ++Served.clock;
}

static int ColorDistance(ColorValue a, ColorValue b)
{
    int red = ColorRed(a) - ColorRed(b);
    int green = ColorGreen(a) - ColorGreen(b);
    int blue = ColorBlue(a) - ColorBlue(b);
    return red * red + green * green + blue * blue;
}

uint8_t MatchColorIndex(ColorValue color)
{
    int best = 0;
    int bestDistance = ColorDistance(color, Palette.backBufferColors[0]);
    for (int i = 1; i < PaletteSize; i++) {
        int distance = ColorDistance(color, Palette.backBufferColors[i]);
        bool closer = distance < bestDistance;
        bool laterServedTwin = distance == 0 && bestDistance == 0 &&
                               Served.stamp[i] > Served.stamp[best];
        if (closer || laterServedTwin) {
            best = i;
            bestDistance = distance;
        }
    }
    return (uint8_t)best;
}
