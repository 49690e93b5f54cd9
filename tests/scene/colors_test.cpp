/*
 * Checks colour blending and the colour state built from it. BlendColor is pinned to fixed
 * results, and ResetColors and UseColorSet to the six default colours. LoadBackground is then
 * checked on bg.raw and bg.pal written into the fixture's folder: raw bytes set shade bits in
 * Field, and the palette file's 32 shades are blended with the colour set into 256 entries.
 * Without bg.raw nothing changes, and without bg.pal the shades stay but the palette does not.
 */
#include "tests/scene/scene_fixture.h"

namespace {

const ColorValue Black = MakeColor(0, 0, 0);
const ColorValue White = MakeColor(255, 255, 255);

struct BlendCase {
    int kind;
    ColorValue shade;
    ColorValue expected;
};

// The default colours blended as the background mode composes them.
const BlendCase BlendCases[] = {
    {KindWall, Black, MakeColor(187, 150, 60)},
    {KindSand1A, Black, MakeColor(0, 200, 183)},
    {KindSand1B, Black, MakeColor(0, 133, 166)},
    {KindSand2A, Black, MakeColor(212, 0, 0)},
    {KindSand2B, Black, MakeColor(133, 0, 0)},
    {KindWall, White, MakeColor(203, 165, 75)},
    {KindSand1A, White, MakeColor(42, 242, 225)},
    {KindSand1B, White, MakeColor(42, 175, 209)},
    {KindSand2A, White, MakeColor(255, 42, 42)},
    {KindSand2B, White, MakeColor(175, 42, 42)},
};

TEST(BlendColor, WeightedMeanRoundedDownPerChannel)
{
    ResetColors();
    for (const BlendCase &c : BlendCases) {
        // Walls blend at weight 15 and sands at 5 against a shade of weight 1. For example, the
        // wall's red of 200 on black gives 15*200/16 = 187.5, rounded down to 187.
        int weight = c.kind == KindWall ? 15 : 5;
        EXPECT_EQ(BlendColor(ColorSet[c.kind], c.shade, weight, 1), c.expected)
            << "kind " << c.kind << " shade " << c.shade;
    }
    // Equal weights average 1 and 2 to 1.5, which rounds down to 1 in each channel.
    EXPECT_EQ(BlendColor(MakeColor(1, 2, 3), MakeColor(2, 3, 4), 1, 1), MakeColor(1, 2, 3));
    // Even a heavy weight on full white must not carry into the byte above the three channels.
    EXPECT_EQ(BlendColor(0xFFFFFF, 0xFFFFFF, 1000, 1) >> 24, 0u);
}

TEST(ColorSetTest, DefaultsAndSixColourPalette)
{
    ResetColors();
    const ColorValue defaults[ColorSetSize] = {0x000000, 0x40A0C8, 0xDCF000, 0xC8A000, 0x0000FF, 0x0000A0};
    for (int i = 0; i < ColorSetSize; i++)
        EXPECT_EQ(ColorSet[i], defaults[i]);
    EXPECT_EQ(BackgroundFlag, 0);
    UseColorSet();
    EXPECT_EQ(Palette.entryCount, 6);
    for (int i = 0; i < ColorSetSize; i++)
        EXPECT_EQ(Palette.backBufferColors[i], defaults[i]);
    EXPECT_EQ(PaletteColor(1), 0x0240A0C8u);
}

class Background : public SceneTest {
protected:
    // A "bg.pal" of three ignored lines and 32 colour lines, shade s in
    // (s, 2s, 3s).
    static std::string Pal()
    {
        std::string text = "JASC-PAL\n0100\n32\n";
        for (int s = 0; s < 32; s++)
            text += std::to_string(s) + " " + std::to_string(2 * s) + " " + std::to_string(3 * s) + "\n";
        return text;
    }
    // The largest shade, 31, gives (31, 62, 93), so every channel stays within a byte.
    static ColorValue Shade(int s) { return MakeColor(s, 2 * s, 3 * s); }
    void ExpectShades(const std::vector<ColorValue> &shades)
    {
        for (int s = 0; s < 32; s++)
            EXPECT_EQ(PaletteColors[s * 8], shades[s]) << "shade " << s;
    }
};

TEST_F(Background, ComposesAllEntriesAndInstallsThem)
{
    WriteBytes("bg.raw", std::vector<uint8_t>(FieldCells, 1));
    WriteText("bg.pal", Pal());
    LoadBackground();
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(Palette.entryCount, 256);
    for (int j = 0; j < PaletteSize; j++) {
        // Entry j is kind j&7 on shade j>>3, so entry 9 is kind 1 on shade 1 and entry 47 is kind
        // 7 on shade 5. Kind 0 is the bare shade, kind 1 blends at 15, kinds 2 to 5 blend their
        // own colour at 5, and kinds 6 and 7 blend colour 1 at 5.
        int kind = j & 7;
        ColorValue shade = Shade(j >> 3);
        ColorValue expected = kind == 0   ? shade
                              : kind == 1 ? BlendColor(ColorSet[1], shade, 15, 1)
                              : kind <= 5 ? BlendColor(ColorSet[kind], shade, 5, 1)
                                          : BlendColor(ColorSet[1], shade, 5, 1);
        EXPECT_EQ(PaletteColors[j], expected) << j;
        EXPECT_EQ(Palette.backBufferColors[j], expected) << j;
    }
    EXPECT_EQ(PaletteColors[8], Shade(1));
    EXPECT_EQ(PaletteColors[9], BlendColor(ColorSet[1], Shade(1), 15, 1));
}

TEST_F(Background, RawBytesSetShadesByOr)
{
    std::vector<uint8_t> raw = {31, 32, 255, 0, 1, 2};
    WriteBytes("bg.raw", raw);
    Field[0] = KindWall;
    Field[1] = KindWall;
    Field[4] = 2 << CellShadeShift | KindSand1A;  // shade 2 | 1 = 3
    Field[7] = KindWall;                          // beyond the file's end
    LoadBackground();
    // Raw byte r goes into the shade bits above the three kind bits: cell 0 gets 31<<3 over its
    // wall. Bytes 32 and 255 leave their cells unchanged, and cell 7, past the file's six bytes,
    // keeps its wall.
    const Cell expected[] = {31 << 3 | 1, 1, 0, 0, 3 << 3 | 2, 2 << 3, 0, 1};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Field[i], expected[i]) << i;
    // No "bg.pal": the shades stay, palette and flag do not change.
    EXPECT_EQ(BackgroundFlag, 0);
    EXPECT_EQ(Palette.entryCount, 6);
    // The shaded cells still show their kind's colour, not black.
    EXPECT_EQ(Palette.backBufferColors[Field[0]], ColorSet[ColorWall]);
    EXPECT_EQ(Palette.backBufferColors[Field[4]], ColorSet[ColorSand1A]);
}

TEST_F(Background, NothingWithoutRaw)
{
    WriteText("bg.pal", Pal());
    Field[5] = KindWall;
    LoadBackground();
    EXPECT_EQ(BackgroundFlag, 0);
    EXPECT_EQ(Palette.entryCount, 6);
    EXPECT_EQ(Field[5], KindWall);
}

struct PalCase {
    const char *what;
    std::string text;
    std::vector<ColorValue> firstShades;  // shades 0.. that are checked
    ColorValue lastShade;
};

TEST_F(Background, ReadsPalLinesAsTheyCome)
{
    // In the first case, "4" changes only red and keeps 2 and 3 from the line before, while the
    // empty line and "x 7 8" repeat (5, 6, 3). "9 , 9" stops at the comma, and -1, 256 and +257
    // wrap to 255, 0 and 1.
    const PalCase cases[] = {
        {"lines kept from the previous line",
         "a\nb\nc\n1 2 3\n4\n5 6\n\nx 7 8\n9 , 9\n-1 256 +257\n",
         {MakeColor(1, 2, 3), MakeColor(4, 2, 3), MakeColor(5, 6, 3), MakeColor(5, 6, 3),
          MakeColor(5, 6, 3), MakeColor(9, 6, 3), MakeColor(255, 0, 1)},
         MakeColor(255, 0, 1)},
        {"colour lines in the first three are skipped",
         "1 1 1\n2 2 2\n3 3 3\n4 4 4\n",
         {MakeColor(4, 4, 4), MakeColor(4, 4, 4)}, MakeColor(4, 4, 4)},
        {"a missing first number is 0", "\n\n\n  \t7\n", {MakeColor(7, 0, 0)}, MakeColor(7, 0, 0)},
        {"empty file", "", {Black}, Black},
        {"text after three numbers", "\n\n\n1 2 3 4 5 6\n10\t20\r30junk\n",
         {MakeColor(1, 2, 3), MakeColor(10, 20, 30)}, MakeColor(10, 20, 30)},
        // 31 characters per read: the rest of a line is the next line.
        {"long line continued", "\n\n\n" + std::string(28, ' ') + "11 22 33\n",
         {MakeColor(11, 0, 0), MakeColor(22, 33, 0)}, MakeColor(22, 33, 0)},
        {"no line feed at the end", "\n\n\n5 5 5", {MakeColor(5, 5, 5)}, MakeColor(5, 5, 5)},
    };
    for (const PalCase &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty bg.raw is present but shades no cell; it is needed because without it
        // LoadBackground reads nothing.
        WriteBytes("bg.raw", {});
        WriteText("bg.pal", c.text);
        LoadBackground();
        for (size_t s = 0; s < c.firstShades.size(); s++)
            EXPECT_EQ(PaletteColors[s * 8], c.firstShades[s]) << "shade " << s;
        // In every case the shades after the last colour line repeat it, so shade 31 equals the
        // last colour read.
        EXPECT_EQ(PaletteColors[31 * 8], c.lastShade);
    }
}

}  // namespace
