// A fresh scene kept as its recipe: the files BuildNewScene read and the
// palette entries in effect before it, from which the same cells and
// grains are built again. A replay that starts at a fresh scene carries
// this in place of the scene, which is far larger.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scene/new_scene_files.h"

// Builds recipe aside and writes head (the settings and colours of a scene
// image, headLength bytes) followed by its cells and grains into image
// (SceneImageMaxSize bytes); returns the image's length, 0 when head is
// not a head. Everything the build touches is put back: the field, the
// grains, the colours, the palette and what the display was given, the
// drawing state. The result is still to be checked as any scene image.
size_t ExpandSceneRecipe(const SceneRecipe &recipe, const uint8_t *head, size_t headLength, uint8_t *image);
