// A fresh scene kept as its recipe: the files BuildNewScene read and the
// palette entries in effect before it, from which the same cells and
// grains are built again. A replay that starts at a fresh scene carries
// this in place of the scene, which is far larger.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scene/new_scene_files.h"

enum { RecipeStepsUnbounded = -1 };

// Builds recipe aside and writes head (the settings and colours of a scene
// image, headLength bytes) followed by its cells and grains into image
// (SceneImageMaxSize bytes); returns the image's length, 0 (with the
// reason) when head is not a head, or disagrees with what the files build
// (a picture's colours, the grain count), or the build could not finish.
// With a stepLimit other than RecipeStepsUnbounded the build stops, and
// builds nothing, once its shapes have taken more than stepLimit steps
// (DrawSteps) or the script's stop in place (an end request) says so.
// Everything the build touches is put back: the field, the grains, the
// colours, the palette and what the display was given, the drawing state.
// The result is still to be checked as any scene image.
size_t ExpandSceneRecipe(const SceneRecipe &recipe, const uint8_t *head, size_t headLength, uint8_t *image,
                         int64_t stepLimit);
// Why the last ExpandSceneRecipe built nothing; "" after one that built.
const char *SceneRecipeFault();
// The steps the last ExpandSceneRecipe's shapes took.
int64_t SceneRecipeSteps();
