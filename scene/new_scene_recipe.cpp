// A fresh scene's recipe built again aside. The cells of a fresh scene
// depend only on the files it reads and on how many palette entries are
// in effect (a script shape naming an entry beyond them is left out):
// drawing in PaletteColor(k) writes the cell byte k whatever the colours
// are. The settings and colours come with the image's head, which a
// recipe carries as it is.
#include "scene/new_scene_recipe.h"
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
    ReadNewSceneFilesFrom(&recipe);
    BuildNewScene();
    bool failed = NewSceneFileFailed();
    ReadNewSceneFilesFrom(nullptr);
    memcpy(image, head, headLength);
    size_t body = StoreSceneBody(image + headLength);
    PutBack();
    return body == 0 || failed ? 0 : headLength + body;
}
