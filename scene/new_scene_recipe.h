// A fresh scene kept as its recipe: the files BuildNewScene read and the
// palette entries in effect before it, from which the same cells and
// grains are built again. A replay that starts at a fresh scene carries
// this in place of the scene, which is far larger.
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

// Opens a file of the fresh scene: the file itself, while BuildNewScene
// runs for real also kept for its recipe, and the recipe's bytes while
// ExpandSceneRecipe builds. nullptr as for a missing file.
FILE *OpenNewSceneFile(int file, const char *mode);

// Called by BuildNewScene around its steps.
void BeginNewSceneCapture();
void EndNewSceneCapture();

// The recipe of the scene as it is now: true when the last BuildNewScene
// kept its files and the cells and grains are still the ones it built
// (by their checksum: ExpandSceneRecipe's result is what decides).
bool NewSceneRecipeNow(SceneRecipe &recipe);

// Builds recipe aside and writes head (the settings and colours of a scene
// image, headLength bytes) followed by its cells and grains into image
// (SceneImageMaxSize bytes); returns the image's length, 0 when head is
// not a head. Everything the build touches is put back: the field, the
// grains, the colours, the palette and what the display was given, the
// drawing state. The result is still to be checked as any scene image.
size_t ExpandSceneRecipe(const SceneRecipe &recipe, const uint8_t *head, size_t headLength, uint8_t *image);

// Forgets the last build's files (tests: a build whose recipe must not be
// used).
void ForgetNewSceneCapture();
