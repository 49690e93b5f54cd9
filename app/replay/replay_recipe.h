// A fresh scene in a replay as its recipe: what it was built from, far
// smaller than the scene (see docs/replay-file.md).
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_bytes.h"

#include "scene/new_scene_recipe.h"

// Whether the scene whose image is length bytes at image is still the
// fresh scene the last BuildNewScene made and its recipe builds exactly
// this image again; then recipe holds it.
bool SceneRecipeOf(const uint8_t *image, size_t length, SceneRecipe &recipe);
// Writes that recipe of the image.
void PutSceneRecipe(ByteSink &sink, const uint8_t *image, size_t length, const SceneRecipe &recipe);

// Reads a recipe and builds its image aside into image (SceneImageMaxSize
// bytes), checked as any scene image: its length, 0 (the source bad) for
// anything PutSceneRecipe cannot have written.
size_t GetSceneRecipe(ByteSource &source, uint8_t *image);

// Why the last GetSceneRecipe refused, in a few words.
const char *ReplayRecipeFault();
