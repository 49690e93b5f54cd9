// The scene file: header, settings, colours, cells and grains in a fixed
// order, every number little-endian. Loading checks the whole file before
// it changes anything; saving never leaves a half-written file behind.
#include "scene/scene_file.h"
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "scene/colors.h"
#include "scene/file_replace.h"
#include "scene/settings.h"
#include "scene/regular_file.h"
#include "sim/field.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"

enum {
    SceneMagicSize = 5,
    SceneMarkerOffset = 12,   // "B" with a background picture, else a space
    SceneSizesOffset = 15,    // pen size in bits 0-3, eraser size in 4-7
    SceneWidthOffset = 16,
    SceneHeightOffset = 18,
    SceneCountOffset = 20,
    SceneSand1Offset = 22,
    SceneSand2Offset = 24,
    SceneSpeedOffset = 26,
    SceneColorOffset = SceneFixedSize,
    SceneColorBytes = 4,
    SceneReasonSize = 320,
    SizeBits = 4,
    SizeMask = 15,
    MaxToolSize = 2,          // pen and eraser: 0-2
    MaxSpeed = SpeedCount - 1,  // 0-4 from the menu, 5-9 paced by the frame cycle
    MaxSandKind = SandKindCount - 1
};

static const char SceneMagic[] = "VORL3";
static const char SceneHeaderText[SceneHeaderSize + 1] = "VORL3  V3.0    ";
static const char BackgroundMarker = 'B';

// The current scene file; "Default.vorl" at start. Set by AppMain from the
// command line, by a dropped file that loads and by vorl-sim; emptied at
// start-up when the named file is no scene file; lives to exit.
char SceneFileName[SceneNameSize] = DEFAULT_SCENE_FILE_NAME;

bool SetSceneFileName(const char *name)
{
    size_t length = strlen(name);
    if (length >= SceneNameSize)
        return false;
    memcpy(SceneFileName, name, length + 1);
    return true;
}

// The image of one scene file while it is read or written; only its use
// inside one LoadScene or SaveScene matters.
static uint8_t SceneBuffer[SceneImageMaxSize];

// Why the last LoadScene or SaveScene failed; "" after a success.
static char SceneReason[SceneReasonSize];

const char *SceneFailureReason()
{
    return SceneReason;
}

__attribute__((format(printf, 1, 2)))
static int Refuse(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(SceneReason, sizeof SceneReason, format, arguments);
    va_end(arguments);
    return 0;
}

static void PutInt16(uint8_t *p, int value)
{
    p[0] = (uint8_t)(value & 255);
    p[1] = (uint8_t)((value >> 8) & 255);
}

static void PutUint32(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(value >> (8 * i));
}

static int GetInt16(const uint8_t *p)
{
    return (int16_t)(uint16_t)(p[0] | p[1] << 8);
}

static uint32_t GetUint32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static int ColorSectionBytes(int background)
{
    return background ? ScenePaletteBytes : SceneColorSetBytes;
}

static int CellsOffset(int background)
{
    return SceneColorOffset + ColorSectionBytes(background);
}

static int GrainsOffset(int background)
{
    return CellsOffset(background) + FieldCells;
}

// ---- saving

static size_t PutSceneBody(uint8_t *b, int count)
{
    memcpy(b, Field, FieldCells);
    uint8_t *grains = b + FieldCells;
    for (int i = 0; i < count; i++)
        PutUint32(grains + SceneGrainBytes * i, (uint32_t)ParticleList.entries[i]);
    return (size_t)FieldCells + (size_t)SceneGrainBytes * count;
}

static size_t BuildSceneImage(uint8_t *b, int count)
{
    int background = BackgroundFlag == 1;
    memcpy(b, SceneHeaderText, SceneHeaderSize);
    if (background)
        b[SceneMarkerOffset] = BackgroundMarker;
    b[SceneSizesOffset] = (uint8_t)(Settings.eraserSize * (1 << SizeBits) + Settings.penSize);
    PutInt16(b + SceneWidthOffset, FieldWidth);
    PutInt16(b + SceneHeightOffset, FieldHeight);
    PutInt16(b + SceneCountOffset, count);
    PutInt16(b + SceneSand1Offset, Settings.sandKind1);
    PutInt16(b + SceneSand2Offset, Settings.sandKind2);
    PutInt16(b + SceneSpeedOffset, Settings.speed);
    const ColorValue *colors = background ? PaletteColors : ColorSet;
    int colorCount = ColorSectionBytes(background) / SceneColorBytes;
    for (int i = 0; i < colorCount; i++)
        PutUint32(b + SceneColorOffset + SceneColorBytes * i, colors[i]);
    return CellsOffset(background) + PutSceneBody(b + CellsOffset(background), count);
}

int SaveScene()
{
    SceneReason[0] = 0;
    if (SceneFileName[0] == 0)
        return Refuse("no scene file name");
    size_t length = StoreSceneImage(SceneBuffer);
    if (length == 0)
        return 0;
    char reason[SceneReasonSize];
    if (!ReplaceFile(SceneFileName, SceneBuffer, length, reason, sizeof reason))
        return Refuse("%s", reason);
    return 1;
}

// ---- loading

static bool InGrainArea(int32_t offset)
{
    if (offset < 0 || offset >= FieldCells)
        return false;
    int row = offset / FieldWidth;
    int column = offset % FieldWidth;
    return row >= GrainTopRow && row <= GrainBottomRow
        && column >= GrainLeftColumn && column <= GrainRightColumn;
}

static bool IsWall(const uint8_t *cells, int x, int y)
{
    return CellKindOf(cells[CellOffset(x, y)]) == KindWall;
}

// The step relies on a wall all round the field.
static bool BorderIsWall(const uint8_t *cells)
{
    for (int x = 0; x < FieldWidth; x++) {
        if (!IsWall(cells, x, 0) || !IsWall(cells, x, FieldHeight - 1))
            return false;
    }
    for (int y = 0; y < FieldHeight; y++) {
        if (!IsWall(cells, 0, y) || !IsWall(cells, FieldWidth - 1, y))
            return false;
    }
    return true;
}

static bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Any count the grain list can hold: the step walks exactly count entries
// and the file holds exactly count grains, so every count from none to a
// full list is a scene, whatever a new scene starts with.
bool GrainCountFits(int count)
{
    return InRange(count, 0, ParticleCapacity);
}

static int RefuseGrainCount(int count)
{
    return Refuse("grain count %d outside 0-%d", count, (int)ParticleCapacity);
}

// Everything this system cannot have written, or that the step and the
// menu could not work with, is refused here, before anything changes.
static int CheckScene(const uint8_t *b, size_t length)
{
    if (length < SceneMagicSize || memcmp(b, SceneMagic, SceneMagicSize) != 0)
        return Refuse("not a scene file (no \"%s\" at its start)", SceneMagic);
    if (length < SceneFixedSize)
        return Refuse("file ends inside its header (%zu bytes)", length);
    int width = GetInt16(b + SceneWidthOffset);
    int height = GetInt16(b + SceneHeightOffset);
    if (width != FieldWidth || height != FieldHeight)
        return Refuse("field of %d x %d cells, not %d x %d", width, height, FieldWidth, FieldHeight);
    int count = GetInt16(b + SceneCountOffset);
    if (!GrainCountFits(count))
        return RefuseGrainCount(count);
    int penSize = b[SceneSizesOffset] & SizeMask;
    int eraserSize = b[SceneSizesOffset] >> SizeBits;
    if (penSize > MaxToolSize || eraserSize > MaxToolSize)
        return Refuse("pen size %d or eraser size %d above %d", penSize, eraserSize, MaxToolSize);
    int sand1 = GetInt16(b + SceneSand1Offset);
    int sand2 = GetInt16(b + SceneSand2Offset);
    if (!InRange(sand1, 0, MaxSandKind) || !InRange(sand2, 0, MaxSandKind))
        return Refuse("sand kinds %d and %d, not both 0-%d", sand1, sand2, MaxSandKind);
    int speed = GetInt16(b + SceneSpeedOffset);
    if (!InRange(speed, 0, MaxSpeed))
        return Refuse("speed %d outside 0-%d", speed, MaxSpeed);
    int background = b[SceneMarkerOffset] == BackgroundMarker;
    size_t needed = (size_t)GrainsOffset(background) + (size_t)SceneGrainBytes * count;
    if (length < needed)
        return Refuse("file ends early (%zu of %zu bytes)", length, needed);
    if (!BorderIsWall(b + CellsOffset(background)))
        return Refuse("border frame is not wall");
    const uint8_t *grains = b + GrainsOffset(background);
    for (int i = 0; i < count; i++) {
        int32_t offset = (int32_t)GetUint32(grains + SceneGrainBytes * i);
        if (!InGrainArea(offset))
            return Refuse("grain %d at offset %ld outside rows %d-%d, columns %d-%d", i,
                          (long)offset, GrainTopRow, GrainBottomRow, GrainLeftColumn, GrainRightColumn);
    }
    return 1;
}

// Takes over a checked file: settings, colours, cells, grains, palette.
static void ApplyScene(const uint8_t *b)
{
    int background = b[SceneMarkerOffset] == BackgroundMarker;
    BackgroundFlag = background;
    Settings.penSize = b[SceneSizesOffset] & SizeMask;
    Settings.eraserSize = b[SceneSizesOffset] >> SizeBits;
    Settings.sandKind1 = (int16_t)GetInt16(b + SceneSand1Offset);
    Settings.sandKind2 = (int16_t)GetInt16(b + SceneSand2Offset);
    Settings.speed = (int16_t)GetInt16(b + SceneSpeedOffset);
    ColorValue *colors = background ? PaletteColors : ColorSet;
    int colorCount = ColorSectionBytes(background) / SceneColorBytes;
    for (int i = 0; i < colorCount; i++)
        colors[i] = GetUint32(b + SceneColorOffset + SceneColorBytes * i);
    memcpy(Field, b + CellsOffset(background), FieldCells);
    int count = GetInt16(b + SceneCountOffset);
    const uint8_t *grains = b + GrainsOffset(background);
    for (int i = 0; i < count; i++)
        ParticleList.entries[i] = (int32_t)GetUint32(grains + SceneGrainBytes * i);
    ParticleList.count = (int16_t)count;
    if (background)
        UsePaletteColors();
    else
        UseColorSet();
}

int LoadScene()
{
    SceneReason[0] = 0;
    FILE *file = OpenRegularFile(SceneFileName, "rb", SceneReason, sizeof SceneReason);
    if (!file)
        return 0;
    // Bytes after the last grain are never looked at.
    size_t length = fread(SceneBuffer, 1, sizeof SceneBuffer, file);
    int readError = ferror(file);
    int savedErrno = errno;
    fclose(file);
    if (readError)
        return Refuse("cannot be read: %s", strerror(savedErrno));
    return LoadSceneImage(SceneBuffer, length);
}

// ---- in memory

// The grain count as a file can hold it; -1, with the reason, otherwise.
static int StoredGrainCount()
{
    SceneReason[0] = 0;
    int count = ParticleList.count;
    if (!GrainCountFits(count)) {
        RefuseGrainCount(count);
        return -1;
    }
    return count;
}

size_t StoreSceneImage(uint8_t *image)
{
    int count = StoredGrainCount();
    return count < 0 ? 0 : BuildSceneImage(image, count);
}

size_t StoreSceneBody(uint8_t *body)
{
    int count = StoredGrainCount();
    return count < 0 ? 0 : PutSceneBody(body, count);
}

size_t SceneImageHeadLength(const uint8_t *image, size_t length)
{
    if (length < SceneFixedSize)
        return 0;
    size_t head = (size_t)CellsOffset(image[SceneMarkerOffset] == BackgroundMarker);
    return length < head ? 0 : head;
}

bool SceneImageHasPicture(const uint8_t *image, size_t length)
{
    return length >= SceneFixedSize && image[SceneMarkerOffset] == BackgroundMarker;
}

int SceneImageGrainCount(const uint8_t *image, size_t length)
{
    return length >= SceneFixedSize ? GetInt16(image + SceneCountOffset) : -1;
}

int LoadSceneImage(const uint8_t *image, size_t length)
{
    SceneReason[0] = 0;
    if (!CheckScene(image, length))
        return 0;
    ApplyScene(image);
    return 1;
}

int CheckSceneImage(const uint8_t *image, size_t length)
{
    SceneReason[0] = 0;
    return CheckScene(image, length);
}
