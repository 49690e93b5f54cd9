// A fresh scene in a replay as its recipe (docs/replay-file.md): its
// head, the palette entries before the build and the files it read.
#include "app/replay/replay_recipe.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "app/replay/replay_format.h"
#include "paint/palette.h"
#include "scene/scene_file.h"

enum {
    RecipeFilesKnown = (1 << RecipeFileCount) - 1,
    SceneHeadMax = SceneFixedSize + ScenePaletteBytes,
    FaultSize = 128,
    // Recipes kept with what they built, and the longest kept: a head, a
    // script and a picture that pack well.
    BuiltRecipes = 2,
    BuiltRecipeMax = 256 * 1024,
    // A recipe is written only when its build takes at most this share of
    // a replay's steps (else the scene's image is): every replay the
    // program writes, with as many scenes as it may hold, stays within.
    RecipeStepsKept = ReplayRecipeStepsMax / (ReplaySceneInputsMax + 1)
};

// A recipe's own image, built to be compared with the scene's.
static uint8_t RecipeImage[SceneImageMaxSize];
// A recipe's head and files while it is read.
static uint8_t RecipeHead[SceneHeadMax];
static uint8_t RecipeScriptBytes[RecipeScriptMax];
static uint8_t RecipeRawBytes[RecipeRawMax];
static uint8_t RecipePalBytes[RecipePalMax];
static uint8_t *const RecipeFileBytes[RecipeFileCount] = {RecipeScriptBytes, RecipeRawBytes, RecipePalBytes};
// Why the last recipe read was refused; only GetSceneRecipe writes it.
static char Fault[FaultSize];

// The drawing steps the recipe builds of the replay being checked or
// played have taken. Zeroed by StartRecipeSteps; lives to exit.
static int64_t RecipeStepsTaken;

void StartRecipeSteps()
{
    RecipeStepsTaken = 0;
}

// The last recipes built, by their bytes as the replay holds them, with
// the image each built: the bytes alone decide the image, so a replay's
// start and its "Clear"s in an unchanged folder are built once, when it is
// checked and again when it is played. Filled in turn by GetSceneRecipe;
// lives to exit.
static struct {
    uint8_t bytes[BuiltRecipeMax];
    size_t length;
    uint8_t image[SceneImageMaxSize];
    size_t imageLength;
} Built[BuiltRecipes];
static int NextBuilt;

static const uint8_t *BuiltImage(const uint8_t *bytes, size_t length, size_t *imageLength)
{
    for (auto &built : Built) {
        if (built.imageLength != 0 && built.length == length && memcmp(built.bytes, bytes, length) == 0) {
            *imageLength = built.imageLength;
            return built.image;
        }
    }
    return nullptr;
}

static void KeepBuilt(const uint8_t *bytes, size_t length, const uint8_t *image, size_t imageLength)
{
    if (length > BuiltRecipeMax)
        return;
    auto &built = Built[NextBuilt];
    NextBuilt = (NextBuilt + 1) % BuiltRecipes;
    memcpy(built.bytes, bytes, length);
    built.length = length;
    memcpy(built.image, image, imageLength);
    built.imageLength = imageLength;
}

const char *ReplayRecipeFault()
{
    return Fault;
}

bool SceneRecipeOf(const uint8_t *image, size_t length, SceneRecipe &recipe)
{
    if (!NewSceneRecipeNow(recipe))
        return false;
    size_t head = SceneImageHeadLength(image, length);
    return ExpandSceneRecipe(recipe, image, head, RecipeImage, RecipeStepsKept) == length
        && memcmp(RecipeImage, image, length) == 0;
}

void PutSceneRecipe(ByteSink &sink, const uint8_t *image, size_t length, const SceneRecipe &recipe)
{
    PutPackedBytes(sink, image, SceneImageHeadLength(image, length));
    PutNumber(sink, (uint32_t)recipe.entryCount);
    uint32_t present = 0;
    for (int file = 0; file < RecipeFileCount; file++)
        present |= recipe.files[file].present ? 1u << file : 0;
    PutU8(sink, present);
    for (int file = 0; file < RecipeFileCount; file++)
        if (recipe.files[file].present)
            PutPackedBytes(sink, recipe.files[file].bytes, recipe.files[file].length);
}

__attribute__((format(printf, 2, 3)))
static size_t Refuse(ByteSource &source, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(Fault, sizeof Fault, format, arguments);
    va_end(arguments);
    source.bad = true;
    return 0;
}

size_t GetSceneRecipe(ByteSource &source, uint8_t *image)
{
    Fault[0] = 0;
    SceneRecipe recipe = SceneRecipe();
    size_t from = source.used;
    size_t head = GetPackedBytes(source, RecipeHead, sizeof RecipeHead);
    if (source.bad)
        return Refuse(source, "a fresh scene's head is damaged");
    uint32_t entries = GetNumber(source);
    if (source.bad || entries > PaletteSize)
        return Refuse(source, "a fresh scene's palette of %u entries", entries);
    recipe.entryCount = (int32_t)entries;
    uint32_t present = GetU8(source);
    // "bg.pal" is only read after "bg.raw".
    bool palAlone = (present >> RecipePal & 1) && !(present >> RecipeRaw & 1);
    if (source.bad || (present & ~(uint32_t)RecipeFilesKnown) || palAlone)
        return Refuse(source, "a fresh scene's files %#x", present);
    for (int file = 0; file < RecipeFileCount; file++) {
        if (!(present >> file & 1))
            continue;
        size_t length = GetPackedBytes(source, RecipeFileBytes[file], RecipeFileMax[file]);
        if (source.bad)
            return Refuse(source, "a fresh scene's %s is damaged or longer than %zu bytes", RecipeFileNames[file],
                         RecipeFileMax[file]);
        recipe.files[file] = RecipeFile{1, RecipeFileBytes[file], length};
    }
    const uint8_t *bytes = source.data + from;
    size_t recipeLength = source.used - from;
    size_t length = 0;
    if (const uint8_t *built = BuiltImage(bytes, recipeLength, &length)) {
        memcpy(image, built, length);
        return length;
    }
    length = ExpandSceneRecipe(recipe, RecipeHead, head, image, ReplayRecipeStepsMax - RecipeStepsTaken);
    RecipeStepsTaken += SceneRecipeSteps();
    if (length == 0)
        return Refuse(source, "a fresh scene's %s", SceneRecipeFault());
    if (!CheckSceneImage(image, length))
        return Refuse(source, "a fresh scene's head is no scene's");
    KeepBuilt(bytes, recipeLength, image, length);
    return length;
}

