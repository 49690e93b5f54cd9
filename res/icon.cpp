// The icon "ICON_1": a reservoir pouring sand onto a pile, drawn as text
// art and turned into RGBA pixels at compile time.
#include "res/resources.h"

// One letter per pixel: '.' clear, 'w' wall, 's' light sand, 'S' dark sand.
static constexpr const char *IconArt[IconSize] = {
    "................................",
    "...wwwwwwwwwwwwwwwwwwwwwwwwww...",
    "...w........................w...",
    "...wsssSsssSsssSsssSsssSsssSw...",
    "...wSsssSsssSsssSsssSsssSsssw...",
    "...wsSsssSsssSsssSsssSsssSssw...",
    "...wssSsssSsssSsssSsssSsssSsw...",
    "...wsssSsssSsssSsssSsssSsssSw...",
    "...wwwwwwwwwwwwsswwwwwwwwwwww...",
    "................s...............",
    "...............ss...............",
    "...............Ss...............",
    "...............s................",
    "................s...............",
    "...............ss...............",
    "...............Ss...............",
    "...............s................",
    "................s...............",
    "...............ss...............",
    "...............Ss...............",
    "...............sS...............",
    ".............SsssSs.............",
    "............ssSsssSs............",
    "..........sSsssSsssSss..........",
    ".........sssSsssSsssSss.........",
    ".......ssSsssSsssSsssSsss.......",
    "......SsssSsssSsssSsssSsss......",
    "....sssSsssSsssSsssSsssSsssS....",
    "...sSsssSsssSsssSsssSsssSsssS...",
    "..sssSsssSsssSsssSsssSsssSsssS..",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
    "................................",
};

// Counts each row's letters up to its terminator. The static_assert below turns a row of the wrong
// length into a compile error, since IconPixelAt indexes every row up to column 31.
static constexpr bool IconArtIsSquare()
{
    for (int y = 0; y < IconSize; y++) {
        int length = 0;
        while (IconArt[y][length] != '\0')
            length++;
        if (length != IconSize)
            return false;
    }
    return true;
}
static_assert(IconArtIsSquare(), "every row of the icon art has 32 letters");

// 0xAABBGGRR
static constexpr uint32_t IconPixelAt(int x, int y)
{
    // The top byte is alpha. So 'w', 's' and 'S' give opaque pixels, and any other letter, '.'
    // included, gives a fully transparent black one.
    switch (IconArt[y][x]) {
    case 'w': return 0xFF404850u;
    case 's': return 0xFF70C8E8u;
    case 'S': return 0xFF4898C8u;
    default: return 0x00000000u;
    }
}

// ICON_PIXELS4 gives four neighbouring pixels of row y, ICON_ROW chains eight of them for 32
// columns, and ICON_ROWS4 gives four rows. Eight ROWS4 then fill the 32 rows in order, so pixel
// (5, 2) lands at index 2 * 32 + 5 = 69. The macros spell out 32 by hand: a new IconSize needs
// them changed too.
#define ICON_PIXELS4(x, y) IconPixelAt(x, y), IconPixelAt(x + 1, y), \
    IconPixelAt(x + 2, y), IconPixelAt(x + 3, y)
#define ICON_ROW(y) ICON_PIXELS4(0, y), ICON_PIXELS4(4, y), ICON_PIXELS4(8, y), \
    ICON_PIXELS4(12, y), ICON_PIXELS4(16, y), ICON_PIXELS4(20, y), \
    ICON_PIXELS4(24, y), ICON_PIXELS4(28, y)
#define ICON_ROWS4(y) ICON_ROW(y), ICON_ROW(y + 1), ICON_ROW(y + 2), ICON_ROW(y + 3)

// Every element is a constant expression, so the whole table is filled at compile time and no code
// runs to build it.
const uint32_t IconPixels[IconSize * IconSize] = {
    ICON_ROWS4(0), ICON_ROWS4(4), ICON_ROWS4(8), ICON_ROWS4(12),
    ICON_ROWS4(16), ICON_ROWS4(20), ICON_ROWS4(24), ICON_ROWS4(28)
};
