// A fresh scene's files: kept whole as the build reads them, so that its
// recipe holds exactly what the build saw.
#include "scene/new_scene_files.h"
#include <cstring>
#include "scene/checksum.h"
#include "scene/regular_file.h"
#include "scene/scene_file.h"
#include "paint/palette.h"
#include "sim/grains.h"

const char *const RecipeFileNames[RecipeFileCount] = {"init.txt", "bg.raw", "bg.pal"};
const size_t RecipeFileMax[RecipeFileCount] = {RecipeScriptMax, RecipeRawMax, RecipePalMax};

// The last real BuildNewScene's recipe: what it read lies in the buffers
// below. Zero (no recipe) at start; written whole by each BuildNewScene
// that is not a recipe built again; lives to exit.
static struct {
    int capturing;    // BuildNewScene runs for real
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

// The recipe the files are read from, and whether one of its files could
// not be opened (no memory): the scene built is then not the recipe's.
// Set by ReadNewSceneFilesFrom, only while a recipe is built again.
static const SceneRecipe *RecipeReadFrom;
static bool RecipeFileFailed;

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

// A file that cannot be kept is read as it is, and the scene it builds
// is stored as its image.
static FILE *ReadUncaptured(FILE *real)
{
    Capture.kept = 0;
    rewind(real);
    return real;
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
    if (ferror(real) != 0 || (file == RecipeScript && length > max))
        return ReadUncaptured(real);
    // The build never reads past max: the rest of the file need not be kept.
    if (length > max)
        length = max;
    FILE *memory = OpenMemory(CaptureBytes[file], length, mode);
    if (!memory)
        return ReadUncaptured(real);
    fclose(real);
    Capture.present[file] = 1;
    Capture.length[file] = length;
    return memory;
}

FILE *OpenNewSceneFile(int file, const char *mode)
{
    if (RecipeReadFrom) {
        const RecipeFile &kept = RecipeReadFrom->files[file];
        if (!kept.present)
            return nullptr;
        FILE *memory = OpenMemory(kept.bytes, kept.length, mode);
        RecipeFileFailed |= memory == nullptr;
        return memory;
    }
    if (Capture.capturing)
        return CaptureFile(file, mode);
    return OpenRegularFile(RecipeFileNames[file], mode, nullptr, 0);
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
    // A recipe built again keeps the last real build's files.
    if (RecipeReadFrom)
        return;
    memset(&Capture, 0, sizeof Capture);
    Capture.capturing = 1;
    Capture.kept = 1;
    Capture.entryCount = Palette.entryCount;
}

void EndNewSceneCapture()
{
    if (!Capture.capturing)
        return;
    Capture.capturing = 0;
    Capture.bodySum = SceneBodySum();
}

bool NewSceneRecipeNow(SceneRecipe &recipe)
{
    if (!Capture.kept || !GrainCountFits(ParticleList.count)
        || SceneBodySum() != Capture.bodySum)
        return false;
    recipe.entryCount = Capture.entryCount;
    for (int file = 0; file < RecipeFileCount; file++)
        recipe.files[file] = RecipeFile{Capture.present[file], CaptureBytes[file], Capture.length[file]};
    return true;
}

void ReadNewSceneFilesFrom(const SceneRecipe *recipe)
{
    RecipeReadFrom = recipe;
    RecipeFileFailed = false;
}

bool NewSceneFileFailed()
{
    return RecipeFileFailed;
}
