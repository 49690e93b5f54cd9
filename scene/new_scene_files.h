// The files a fresh scene reads ("init.txt", "bg.raw", "bg.pal"): from
// the folder; kept as they are read while BuildNewScene runs for real, so
// that the scene can be stored as its recipe (see scene/new_scene_recipe.h);
// from a recipe's bytes while one is built again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "sim/field.h"

// The files a fresh scene reads, in the order it reads them.
enum {
    RecipeScript = 0,  // "init.txt"
    RecipeRaw = 1,     // "bg.raw"
    RecipePal = 2,     // "bg.pal"
    RecipeFileCount = 3
};

enum {
    // A longer "init.txt" makes no recipe: the scene is kept as it is.
    RecipeScriptMax = 64 * 1024,
    // LoadBackground reads "bg.raw" in one read of FieldCells bytes and at
    // most 35 lines of 31 characters of "bg.pal"; bytes after those are
    // never read, so a recipe keeps only these.
    RecipeRawMax = FieldCells,
    RecipePalMax = 35 * 31
};

extern const char *const RecipeFileNames[RecipeFileCount];
extern const size_t RecipeFileMax[RecipeFileCount];

struct RecipeFile {
    int present;           // the build opened it
    const uint8_t *bytes;  // all it could read of it
    size_t length;
};

struct SceneRecipe {
    int32_t entryCount;  // palette entries in effect before the build (0-256)
    RecipeFile files[RecipeFileCount];
};

// Opens a file of the fresh scene (RecipeScript, ...): the file itself,
// also kept for the recipe while BuildNewScene runs for real, or the
// recipe's bytes. nullptr as for a missing file.
FILE *OpenNewSceneFile(int file, const char *mode);

// Called by BuildNewScene around its steps.
void BeginNewSceneCapture();
void EndNewSceneCapture();

// The recipe of the scene as it is now: true when the last BuildNewScene
// kept its files and the cells and grains are still the ones it built
// (by their checksum: building the recipe again is what decides).
bool NewSceneRecipeNow(SceneRecipe &recipe);

// While recipe is set, the files are read from its bytes alone (a file it
// does not hold is missing); nullptr goes back to the folder.
void ReadNewSceneFilesFrom(const SceneRecipe *recipe);
// Whether a file of that recipe could not be opened (no memory) since.
bool NewSceneFileFailed();
