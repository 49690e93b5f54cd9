// The background picture: "bg.raw" gives each cell a shade index, "bg.pal"
// gives the 32 shade colours, and every cell byte gets a composed colour.
#include <cstdio>
#include "scene/colors.h"
#include "scene/decimal.h"
#include "scene/new_scene_files.h"
#include "sim/field.h"

enum {
    ShadeCount = 32,
    PalLineSize = 32,         // one read takes at most 31 characters
    PalIgnoredLines = 3,
    PalNumbersPerLine = 3,
    WallWeight = 15,          // walls: 15/16 wall colour, 1/16 picture
    GrainWeight = 5,          // grains: 5/6 grain colour, 1/6 picture
    ShadeWeight = 1
};

// A recipe keeps only the bytes read here.
static_assert((int)RecipeRawMax == (int)FieldCells, "one read of bg.raw");
static_assert((int)RecipePalMax == (PalIgnoredLines + ShadeCount) * (PalLineSize - 1), "all of bg.pal that is read");

// One read of "bg.raw"; only while LoadBackground runs.
static unsigned char RawBuffer[FieldCells];

// Reads at most PalLineSize - 1 characters, up to and including a line
// feed. At the end of the file nothing is read and the buffer keeps the
// previous line, so a short file repeats its last colour.
static void ReadPalLine(FILE *file, char *buffer)
{
    int length = 0;
    int c = 0;
    while (length < PalLineSize - 1 && (c = getc(file)) != EOF) {
        buffer[length++] = (char)c;
        if (c == '\n')
            break;
    }
    if (length > 0)
        buffer[length] = 0;
}

static bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the numbers of one line as "%d %d %d" would: white space, an
// optional sign and digits each; reading stops at the first item that is
// not a number, and a number not read keeps its previous value.
static void ReadPalNumbers(const char *line, int *numbers)
{
    const char *p = line;
    for (int n = 0; n < PalNumbersPerLine; n++) {
        while (IsWhiteSpace(*p))
            p++;
        int32_t value;
        if (!ReadSignedDecimal(&p, &value))
            return;
        numbers[n] = value;
    }
}

static void MergeShadeIndexes(FILE *raw)
{
    size_t length = fread(RawBuffer, 1, FieldCells, raw);
    for (size_t i = 0; i < length; i++) {
        if (RawBuffer[i] < ShadeCount)
            Field[i] |= (Cell)(RawBuffer[i] << CellShadeShift);
    }
}

static void ReadShadeColors(FILE *pal, ColorValue *shades)
{
    char line[PalLineSize] = "";
    // Numbers a first colour line does not supply are 0.
    int numbers[PalNumbersPerLine] = {0, 0, 0};
    for (int i = 0; i < PalIgnoredLines; i++)
        ReadPalLine(pal, line);
    for (int s = 0; s < ShadeCount; s++) {
        ReadPalLine(pal, line);
        ReadPalNumbers(line, numbers);
        shades[s] = MakeColor(numbers[0], numbers[1], numbers[2]);
    }
}

// Kinds 6 and 7 have no colour of their own; they block grains like a
// wall, so they are shown as the wall colour, blended with the picture in
// the grains' proportion (5 to 1) so that they stay distinguishable from
// plain walls.
static ColorValue ComposeColor(int kind, ColorValue shade)
{
    if (kind == KindEmpty)
        return shade;
    if (kind == KindWall)
        return BlendColor(ColorSet[ColorWall], shade, WallWeight, ShadeWeight);
    if (kind < ColorSetSize)
        return BlendColor(ColorSet[kind], shade, GrainWeight, ShadeWeight);
    return BlendColor(ColorSet[ColorWall], shade, GrainWeight, ShadeWeight);
}

void LoadBackground()
{
    FILE *raw = OpenNewSceneFile(RecipeRaw, "rb");
    if (!raw)
        return;
    MergeShadeIndexes(raw);
    fclose(raw);

    FILE *pal = OpenNewSceneFile(RecipePal, "r");
    if (!pal)
        return;
    ColorValue shades[ShadeCount];
    ReadShadeColors(pal, shades);
    fclose(pal);

    for (int j = 0; j < PaletteSize; j++)
        PaletteColors[j] = ComposeColor(j & CellKindMask, shades[j >> CellShadeShift]);
    UsePaletteColors();
    BackgroundFlag = 1;
}
