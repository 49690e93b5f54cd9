// A fresh scene, built in six steps; later steps draw over earlier ones.
#include "scene/new_scene.h"
#include "scene/colors.h"
#include "scene/new_scene_files.h"
#include "scene/scene_script.h"
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"
#include "sim/grains.h"

// Drawing in palette entry k writes the cell byte k: the entries of
// KindEmpty and KindWall give empty cells and walls of shade 0.
enum { ReservoirBottom = ReservoirFloorRow + 1 };  // the box covers rows 0-59

void DrawBorderFrame()
{
    DrawBox(0, 0, FieldWidth, FieldHeight, DrawOutline, PaletteColor(KindWall));
}

void BareSceneCells(Cell *cells)
{
    for (int y = 0; y < FieldHeight; y++)
        for (int x = 0; x < FieldWidth; x++) {
            bool wall = y == 0 || y == ReservoirFloorRow || y == FieldHeight - 1 || x == 0
                        || x == FieldWidth - 1;
            cells[CellOffset(x, y)] = (Cell)(wall ? KindWall : KindEmpty);
        }
}

void BuildNewScene()
{
    // What it reads is kept, so that a replay can carry the recipe.
    BeginNewSceneCapture();
    // 1. Every cell empty, shade 0.
    DrawBox(0, 0, FieldWidth, FieldHeight, DrawOutline | DrawFill, PaletteColor(KindEmpty));
    // 2. The reservoir's outline; its bottom edge is the floor the gate cuts.
    DrawBox(0, 0, FieldWidth, ReservoirBottom, DrawOutline, PaletteColor(KindWall));
    // 3. The grains; they enter the cells as they move.
    LayOutGrains();
    // 4. The script's shapes and colours.
    ColorsChanged = 0;
    RunSceneScript();
    // A script that changed a colour has made the six colours the palette.
    // The flag follows, so that a scene without a complete picture saves
    // the colours on screen rather than an earlier picture's.
    if (ColorsChanged)
        BackgroundFlag = 0;
    // 5. The border, whatever the script drew there.
    DrawBorderFrame();
    // 6. The picture, when both its files are there; it sets the flag.
    LoadBackground();
    EndNewSceneCapture();
}
