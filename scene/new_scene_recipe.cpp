// A fresh scene's recipe built again aside. The cells of a fresh scene
// depend only on the files it reads and on how many palette entries are
// in effect (a script shape naming an entry beyond them is left out):
// drawing in PaletteColor(k) writes the cell byte k whatever the colours
// are. The settings and colours come with the image's head, which a
// recipe carries as it is.
#include "scene/new_scene_recipe.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "scene/scene_script.h"
#include "paint/draw.h"
#include "paint/palette_match.h"
#include "paint/palette_realize.h"
#include "sim/grains.h"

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

enum { RecipeFaultSize = 96 };

// The last build: its steps and why it built nothing. Set by each
// ExpandSceneRecipe; lives to exit.
static struct {
    int64_t stepsAtStart, stepLimit, steps;
    char fault[RecipeFaultSize];
} Build;

const char *SceneRecipeFault()
{
    return Build.fault;
}

int64_t SceneRecipeSteps()
{
    return Build.steps;
}

__attribute__((format(printf, 1, 2)))
static size_t Fail(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(Build.fault, sizeof Build.fault, format, arguments);
    va_end(arguments);
    return 0;
}

static bool OverSteps()
{
    return DrawSteps - Build.stepsAtStart > Build.stepLimit;
}

// Between the script's lines: past the limit, or asked to end.
static bool BuildStop()
{
    return OverSteps() || (Aside.scriptStop && Aside.scriptStop());
}

size_t ExpandSceneRecipe(const SceneRecipe &recipe, const uint8_t *head, size_t headLength, uint8_t *image,
                         int64_t stepLimit)
{
    Build.fault[0] = 0;
    Build.steps = 0;
    if (headLength == 0 || SceneImageHeadLength(head, headLength) != headLength || recipe.entryCount < 0
        || recipe.entryCount > PaletteSize)
        return Fail("head is no scene's");
    KeepAside();
    // Only the number of entries decides which shapes are drawn; any
    // colours serve, so all are black.
    Palette.entryCount = recipe.entryCount;
    Palette.building = 0;
    memset(Palette.tableCopy, 0, sizeof Palette.tableCopy);
    memset(Palette.backBufferColors, 0, sizeof Palette.backBufferColors);
    DrawState.drawOnWindow = 0;
    DrawState.penWidth = 0;
    // The scene before the build had a picture's colours exactly when all
    // the palette's entries were in effect: a build without a picture or
    // colours of its own keeps them, so the head may be marked for them.
    BackgroundFlag = recipe.entryCount == PaletteSize;
    // Unbounded, the whole script runs, as it did when the scene was made.
    Build.stepsAtStart = DrawSteps;
    Build.stepLimit = stepLimit;
    bool bounded = stepLimit != RecipeStepsUnbounded;
    SceneScriptStop = bounded ? BuildStop : nullptr;
    ReadNewSceneFilesFrom(&recipe);
    BuildNewScene();
    bool failed = NewSceneFileFailed();
    ReadNewSceneFilesFrom(nullptr);
    Build.steps = DrawSteps - Build.stepsAtStart;
    bool over = bounded && OverSteps();
    bool ended = bounded && !over && BuildStop();
    bool picture = BackgroundFlag == 1;
    int grains = ParticleList.count;
    memcpy(image, head, headLength);
    size_t body = StoreSceneBody(image + headLength);
    PutBack();
    if (over)
        return Fail("build takes more than %lld drawing steps", (long long)stepLimit);
    if (ended)
        return Fail("build was cut short by an end request");
    if (body == 0 || failed)
        return Fail("build could not be made");
    if (SceneImageHasPicture(head, headLength) != picture)
        return Fail("head %s", picture ? "lacks the picture its files make" : "is marked for a picture its files do not make");
    if (SceneImageGrainCount(head, headLength) != grains)
        return Fail("head holds %d grains where its build lays out %d", SceneImageGrainCount(head, headLength),
                    grains);
    return headLength + body;
}
