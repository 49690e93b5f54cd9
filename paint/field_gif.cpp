// The GIF writer of the field's pictures, on giflib.
#include "paint/field_gif.h"
#include <cstring>
#include <gif_lib.h>
#include "paint/picture_file.h"
#include "sim/field.h"

enum {
    GifColorBits = 8,
    GifGraphicsControlSize = 4,
    NoTransparentIndex = -1
};

// The open file and what the next picture is compared with. Only their use
// between BeginFieldGif and EndFieldGif matters.
static GifFileType *GifWriter;
static FILE *GifOutput;
static uint32_t PreviousColors[FieldCells];  // what each pixel shows now
static uint8_t PreviousCells[FieldCells];    // the last picture as given
static ColorValue PreviousTable[PaletteSize];
static GifColorType GlobalColors[PaletteSize];
static GifColorType PictureColors[PaletteSize];
static GifPixelType Pixels[FieldCells];
static GifPixelType ScaledLine[FieldWidth * PictureScaleMax];

static int WriteBytes(GifFileType *, const GifByteType *bytes, int length)
{
    size_t written = fwrite(bytes, 1, (size_t)length, GifOutput);
    FieldGif.bytes += written;
    return (int)written;
}

uint64_t FieldGifPictureMaxBytes(int scale)
{
    scale = PictureScaleInRange(scale);
    // 12-bit codes at most, one per pixel, in blocks of 255 bytes with a
    // length byte each; the descriptor, the control block and the table.
    uint64_t pixels = (uint64_t)FieldCells * (uint64_t)(scale * scale);
    uint64_t codes = pixels * 3 / 2 + 16;
    return codes + codes / 255 + 1 + 64 + 3 * PaletteSize;
}

bool BeginFieldGif(FILE *file, int scale)
{
    FieldGif = FieldGifRecord();
    FieldGif.scale = PictureScaleInRange(scale);
    GifOutput = file;
    int error = 0;
    GifWriter = EGifOpen(nullptr, WriteBytes, &error);
    if (!GifWriter)
        return false;
    EGifSetGifVersion(GifWriter, true);
    FieldGif.open = 1;
    return true;
}

static uint32_t ShownColor(const ColorValue *colors, uint8_t cell)
{
    return colors[cell] & ColorRgbBits;
}

static void ToGifColors(const ColorValue *colors, GifColorType *out)
{
    for (int i = 0; i < PaletteSize; i++) {
        out[i].Red = (GifByteType)ColorRed(colors[i]);
        out[i].Green = (GifByteType)ColorGreen(colors[i]);
        out[i].Blue = (GifByteType)ColorBlue(colors[i]);
    }
}

static bool SameColors(const GifColorType *a, const GifColorType *b)
{
    return memcmp(a, b, sizeof(GifColorType) * PaletteSize) == 0;
}

// The screen, its colour table and endless looping, before the first picture.
static bool WriteHeader()
{
    ColorMapObject map = {PaletteSize, GifColorBits, false, GlobalColors};
    if (EGifPutScreenDesc(GifWriter, FieldWidth * FieldGif.scale, FieldHeight * FieldGif.scale, GifColorBits, 0,
                          &map) != GIF_OK)
        return false;
    static const GifByteType Netscape[] = "NETSCAPE2.0";
    static const GifByteType LoopForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(GifWriter, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(GifWriter, 11, Netscape) == GIF_OK
        && EGifPutExtensionBlock(GifWriter, 3, LoopForever) == GIF_OK
        && EGifPutExtensionTrailer(GifWriter) == GIF_OK;
}

struct PictureRect {
    int left, top, width, height;
};

// The smallest rectangle holding every pixel whose shown colour changed;
// width 0 when none did.
static PictureRect ChangedRect(const uint8_t *cells, const ColorValue *colors)
{
    int left = FieldWidth, right = -1, top = FieldHeight, bottom = -1;
    for (int y = 0; y < FieldHeight; y++) {
        const uint8_t *row = cells + y * FieldWidth;
        const uint32_t *before = PreviousColors + y * FieldWidth;
        for (int x = 0; x < FieldWidth; x++) {
            if (ShownColor(colors, row[x]) == before[x])
                continue;
            if (x < left)
                left = x;
            if (x > right)
                right = x;
            if (top > y)
                top = y;
            bottom = y;
        }
    }
    if (right < 0)
        return PictureRect{0, 0, 0, 0};
    return PictureRect{left, top, right - left + 1, bottom - top + 1};
}

// An index that no changed pixel of the rectangle uses, so that it can
// mean "unchanged"; NoTransparentIndex when all 256 are used.
static int FreeIndex(const uint8_t *cells, const ColorValue *colors, PictureRect r)
{
    bool used[PaletteSize] = {};
    for (int y = r.top; y < r.top + r.height; y++) {
        for (int x = r.left; x < r.left + r.width; x++) {
            int i = y * FieldWidth + x;
            if (ShownColor(colors, cells[i]) != PreviousColors[i])
                used[cells[i]] = true;
        }
    }
    for (int index = 0; index < PaletteSize; index++) {
        if (!used[index])
            return index;
    }
    return NoTransparentIndex;
}

// The rectangle's pixels row by row: changed ones by their cell byte,
// unchanged ones transparent. Without a free index the unchanged ones keep
// their own byte, which shows the colour they already have.
static void FillPixels(const uint8_t *cells, const ColorValue *colors, PictureRect r,
                       int transparent)
{
    GifPixelType *out = Pixels;
    for (int y = r.top; y < r.top + r.height; y++) {
        for (int x = r.left; x < r.left + r.width; x++) {
            int i = y * FieldWidth + x;
            bool same = ShownColor(colors, cells[i]) == PreviousColors[i];
            *out++ = (GifPixelType)(same && transparent != NoTransparentIndex ? transparent : cells[i]);
        }
    }
}

static bool WritePicture(PictureRect r, int transparent, int delayCs, bool ownColors)
{
    GraphicsControlBlock control = {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = GifDelayInRange(delayCs);
    control.TransparentColor = transparent;
    GifByteType extension[GifGraphicsControlSize];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(GifWriter, GRAPHICS_EXT_FUNC_CODE, GifGraphicsControlSize, extension) != GIF_OK)
        return false;
    ColorMapObject map = {PaletteSize, GifColorBits, false, PictureColors};
    // giflib forgets, without freeing it, the copy of the previous
    // picture's own table when this one has none.
    if (!ownColors && GifWriter->Image.ColorMap) {
        GifFreeMapObject(GifWriter->Image.ColorMap);
        GifWriter->Image.ColorMap = nullptr;
    }
    // The rectangle is in cells; the picture has scale x scale pixels
    // for each, every row of cells written scale times.
    int scale = FieldGif.scale;
    if (EGifPutImageDesc(GifWriter, r.left * scale, r.top * scale, r.width * scale, r.height * scale, false,
                         ownColors ? &map : nullptr) != GIF_OK)
        return false;
    for (int row = 0; row < r.height; row++) {
        const GifPixelType *cells = Pixels + row * r.width;
        const GifPixelType *line = cells;
        if (scale > 1) {
            GifPixelType *out = ScaledLine;
            for (int x = 0; x < r.width; x++)
                for (int i = 0; i < scale; i++)
                    *out++ = cells[x];
            line = ScaledLine;
        }
        for (int i = 0; i < scale; i++)
            if (EGifPutLine(GifWriter, (GifPixelType *)line, r.width * scale) != GIF_OK)
                return false;
    }
    return true;
}

bool AddFieldGifPicture(const uint8_t *cells, const ColorValue *colors, int delayCs)
{
    if (!FieldGif.open || FieldGif.failed)
        return false;
    bool first = FieldGif.pictures == 0;
    ToGifColors(colors, PictureColors);
    PictureRect r{0, 0, FieldWidth, FieldHeight};
    int transparent = NoTransparentIndex;
    // The same cells in the same colours need no look at each pixel.
    bool same = !first && memcmp(cells, PreviousCells, FieldCells) == 0
                && memcmp(colors, PreviousTable, sizeof PreviousTable) == 0;
    if (first) {
        memcpy(GlobalColors, PictureColors, sizeof GlobalColors);
        memcpy(Pixels, cells, FieldCells);
        if (!WriteHeader()) {
            FieldGif.failed = 1;
            return false;
        }
    } else {
        r = same ? PictureRect{0, 0, 0, 0} : ChangedRect(cells, colors);
        if (r.width == 0) {
            // Nothing changed: one transparent pixel keeps the picture.
            r = PictureRect{0, 0, 1, 1};
            transparent = 0;
            Pixels[0] = 0;
        } else {
            transparent = FreeIndex(cells, colors, r);
            FillPixels(cells, colors, r, transparent);
        }
    }
    bool ownColors = !SameColors(PictureColors, GlobalColors);
    if (!WritePicture(r, transparent, delayCs, ownColors)) {
        FieldGif.failed = 1;
        return false;
    }
    FieldGif.pictures++;
    if (same)
        return true;
    for (int i = 0; i < FieldCells; i++)
        PreviousColors[i] = ShownColor(colors, cells[i]);
    memcpy(PreviousCells, cells, FieldCells);
    memcpy(PreviousTable, colors, sizeof PreviousTable);
    return true;
}

bool EndFieldGif()
{
    if (!FieldGif.open)
        return false;
    int error = 0;
    // An animation without pictures still gets its screen, so that the
    // file is a whole GIF.
    if (FieldGif.pictures == 0 && !FieldGif.failed) {
        ColorMapObject map = {PaletteSize, GifColorBits, false, GlobalColors};
        if (EGifPutScreenDesc(GifWriter, FieldWidth * FieldGif.scale, FieldHeight * FieldGif.scale, GifColorBits,
                              0, &map) != GIF_OK)
            FieldGif.failed = 1;
    }
    if (EGifCloseFile(GifWriter, &error) != GIF_OK)
        FieldGif.failed = 1;
    GifWriter = nullptr;
    GifOutput = nullptr;
    FieldGif.open = 0;
    return !FieldGif.failed;
}
