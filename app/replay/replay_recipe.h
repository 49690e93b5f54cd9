// A fresh scene in a replay as its recipe: what it was built from, far
// smaller than the scene (see docs/replay-file.md).
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_bytes.h"

#include "scene/new_scene_recipe.h"

// Whether the scene whose image is length bytes at image is still the
// fresh scene the last BuildNewScene made and its recipe builds exactly
// this image again, within a replay's share of drawing steps; then recipe
// holds it.
bool SceneRecipeOf(const uint8_t *image, size_t length, SceneRecipe &recipe);
// Writes that recipe of the image.
void PutSceneRecipe(ByteSink &sink, const uint8_t *image, size_t length, const SceneRecipe &recipe);

// What the recipe builds of one replay may take together, in drawing
// steps (DrawSteps): a replay whose builds would take more is refused.
// Far above what any script of the longest kept length draws on the
// Field, a few times over.
enum { ReplayRecipeStepsMax = 1 << 24 };
// Starts a replay's count of its builds' steps: before it is checked and
// before it is played.
void StartRecipeSteps();

// Reads a recipe and builds its image aside into image (SceneImageMaxSize
// bytes), checked as any scene image: its length, 0 (the source bad) for
// anything PutSceneRecipe cannot have written, and for a build past the
// replay's steps. A recipe read again, byte for byte, is not built again.
size_t GetSceneRecipe(ByteSource &source, uint8_t *image);

// Why the last GetSceneRecipe refused, in a few words.
const char *ReplayRecipeFault();
