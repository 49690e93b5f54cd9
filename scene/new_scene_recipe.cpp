// A fresh scene's recipe: kept while BuildNewScene runs, built again aside.
// The cells of a fresh scene depend only on the files it reads and on how
// many palette entries are in effect (a script shape naming an entry
// beyond them is left out): drawing in PaletteColor(k) writes the cell
// byte k whatever the colours are. The settings and colours come with the
// image's head, which a recipe carries as it is.
#include "scene/new_scene_recipe.h"
#include <cstring>
#include "scene/checksum.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/regular_file.h"
#include "scene/scene_file.h"
#include "scene/scene_script.h"
#include "paint/draw.h"
#include "paint/palette_match.h"
#include "paint/palette_realize.h"
#include "sim/grains.h"

const char *const RecipeFileNames[RecipeFileCount] = {"init.txt", "bg.raw", "bg.pal"};
const size_t RecipeFileMax[RecipeFileCount] = {RecipeScriptMax, RecipeRawMax, RecipePalMax};

enum {
    FilesPlain,      // no build running: the files themselves
    FilesCapturing,  // BuildNewScene for real: kept as they are read
    FilesExpanding   // ExpandSceneRecipe: the recipe's bytes
};

// The last real BuildNewScene's recipe: what it read lies in the buffers
// below. Written by each BuildNewScene that is not an expansion, wiped by
// ForgetNewSceneCapture (the mode stays); lives to exit.
static struct {
    int mode;
    int kept;         // every file it read fits in its recipe
    int32_t entryCount;
    int present[RecipeFileCount];
    size_t length[RecipeFileCount];
    uint32_t bodySum;  // the cells and grains it built
} Capture;

static uint8_t ScriptBytes[RecipeScriptMax + 1];
static uint8_t RawBytes[RecipeRawMax + 1];
static uint8_t PalBytes[RecipePalMax + 1];
static uint8_t *const CaptureBytes[RecipeFileCount] = {ScriptBytes, RawBytes, PalBytes};

// The recipe an expansion reads from, and whether one of its files could
// not be opened (no memory): the scene built is then not the recipe's.
// Only while ExpandSceneRecipe runs.
static const SceneRecipe *Expanding;
static bool ExpandingFailed;

// A stream over bytes in memory; an empty one reads nothing, as an empty
// file does (fmemopen wants at least one byte).
static FILE *OpenMemory(const uint8_t *bytes, size_t length, const char *mode)
{
    static uint8_t none[1];
    if (length == 0) {
        FILE *file = fmemopen(none, 1, mode);
        if (file)
            fseek(file, 0, SEEK_END);
        return file;
    }
    return fmemopen((void *)bytes, length, mode);
}

// Reads the file whole into its capture buffer and hands the build those
// same bytes, so that what it read is exactly what is kept. A script too
// long to keep is read from the file itself, and the build makes no recipe.
static FILE *CaptureFile(int file, const char *mode)
{
    FILE *real = OpenRegularFile(RecipeFileNames[file], mode, nullptr, 0);
    if (!real)
        return nullptr;
    size_t max = RecipeFileMax[file];
    size_t length = fread(CaptureBytes[file], 1, max + 1, real);
    bool error = ferror(real) != 0;
    if (error || (file == RecipeScript && length > max)) {
        Capture.kept = 0;
        rewind(real);
        return real;
    }
    // The build never reads past max: the rest of the file need not be kept.
    if (length > max)
        length = max;
    FILE *memory = OpenMemory(CaptureBytes[file], length, mode);
    if (!memory) {
        Capture.kept = 0;
        rewind(real);
        return real;
    }
    fclose(real);
    Capture.present[file] = 1;
    Capture.length[file] = length;
    return memory;
}

FILE *OpenNewSceneFile(int file, const char *mode)
{
    switch (Capture.mode) {
    case FilesCapturing:
        return CaptureFile(file, mode);
    case FilesExpanding: {
        const RecipeFile &kept = Expanding->files[file];
        if (!kept.present)
            return nullptr;
        FILE *memory = OpenMemory(kept.bytes, kept.length, mode);
        ExpandingFailed |= memory == nullptr;
        return memory;
    }
    default:
        return OpenRegularFile(RecipeFileNames[file], mode, nullptr, 0);
    }
}

// The cells and grains as an image would hold them, by their checksum.
static uint32_t SceneBodySum()
{
    uint32_t sum = Crc32(Field, FieldCells);
    for (int i = 0; i < ParticleList.count; i++) {
        uint32_t offset = (uint32_t)ParticleList.entries[i];
        uint8_t bytes[4] = {(uint8_t)offset, (uint8_t)(offset >> 8), (uint8_t)(offset >> 16), (uint8_t)(offset >> 24)};
        sum = Crc32(bytes, sizeof bytes, sum);
    }
    return sum;
}

void BeginNewSceneCapture()
{
    if (Capture.mode == FilesExpanding)
        return;
    ForgetNewSceneCapture();
    Capture.mode = FilesCapturing;
    Capture.kept = 1;
    Capture.entryCount = Palette.entryCount;
}

void EndNewSceneCapture()
{
    if (Capture.mode != FilesCapturing)
        return;
    Capture.mode = FilesPlain;
    Capture.bodySum = SceneBodySum();
}

void ForgetNewSceneCapture()
{
    int mode = Capture.mode;
    memset(&Capture, 0, sizeof Capture);
    Capture.mode = mode;
}

bool NewSceneRecipeNow(SceneRecipe &recipe)
{
    if (!Capture.kept || ParticleList.count < 0 || ParticleList.count > ParticleCapacity
        || SceneBodySum() != Capture.bodySum)
        return false;
    recipe.entryCount = Capture.entryCount;
    for (int file = 0; file < RecipeFileCount; file++)
        recipe.files[file] = RecipeFile{Capture.present[file], CaptureBytes[file], Capture.length[file]};
    return true;
}

// Everything a build touches, kept aside while ExpandSceneRecipe builds
// and put back before it returns.
static struct {
    Cell field[FieldCells];
    ParticleListRecord grains;
    ColorValue colorSet[ColorSetSize];
    ColorValue paletteColors[PaletteSize];
    int backgroundFlag, colorsChanged;
    PaletteRecord palette;
    RealizedPaletteRecord realized;
    ServedStampsRecord served;
    DrawStateRecord draw;
    bool (*scriptStop)();
} Aside;

static void KeepAside()
{
    memcpy(Aside.field, Field, sizeof Aside.field);
    Aside.grains = ParticleList;
    memcpy(Aside.colorSet, ColorSet, sizeof Aside.colorSet);
    memcpy(Aside.paletteColors, PaletteColors, sizeof Aside.paletteColors);
    Aside.backgroundFlag = BackgroundFlag;
    Aside.colorsChanged = ColorsChanged;
    Aside.palette = Palette;
    Aside.realized = RealizedPalette;
    CopyServedStamps(Aside.served);
    Aside.draw = DrawState;
    Aside.scriptStop = SceneScriptStop;
}

static void PutBack()
{
    memcpy(Field, Aside.field, sizeof Aside.field);
    ParticleList = Aside.grains;
    memcpy(ColorSet, Aside.colorSet, sizeof Aside.colorSet);
    memcpy(PaletteColors, Aside.paletteColors, sizeof Aside.paletteColors);
    BackgroundFlag = Aside.backgroundFlag;
    ColorsChanged = Aside.colorsChanged;
    Palette = Aside.palette;
    RealizedPalette = Aside.realized;
    PutBackServedStamps(Aside.served);
    DrawState = Aside.draw;
    SceneScriptStop = Aside.scriptStop;
}

size_t ExpandSceneRecipe(const SceneRecipe &recipe, const uint8_t *head, size_t headLength, uint8_t *image)
{
    if (headLength == 0 || SceneImageHeadLength(head, headLength) != headLength || recipe.entryCount < 0
        || recipe.entryCount > PaletteSize)
        return 0;
    KeepAside();
    // Only the number of entries decides which shapes are drawn; any
    // colours serve, so all are black.
    Palette.entryCount = recipe.entryCount;
    Palette.building = 0;
    memset(Palette.tableCopy, 0, sizeof Palette.tableCopy);
    memset(Palette.backBufferColors, 0, sizeof Palette.backBufferColors);
    DrawState.drawOnWindow = 0;
    DrawState.penWidth = 0;
    // The whole script runs, as it did when the scene was made.
    SceneScriptStop = nullptr;
    Expanding = &recipe;
    ExpandingFailed = false;
    int mode = Capture.mode;
    Capture.mode = FilesExpanding;
    BuildNewScene();
    Capture.mode = mode;
    Expanding = nullptr;
    memcpy(image, head, headLength);
    size_t body = StoreSceneBody(image + headLength);
    PutBack();
    return body == 0 || ExpandingFailed ? 0 : headLength + body;
}
