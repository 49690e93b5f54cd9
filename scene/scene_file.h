// Scene files: the whole scene (cells, grains, settings, colours) in one
// binary file, little-endian, magic "VORL3".
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include "sim/field.h"
#include "sim/grains.h"

enum {
    SceneNameSize = PATH_MAX,   // the system's longest path name and its zero
    SceneHeaderSize = 15,
    SceneFixedSize = 28,        // header to the colour section
    SceneColorSetBytes = 24,
    ScenePaletteBytes = 1024,
    SceneGrainBytes = 4,
    // The longest scene file: colours of a background picture and a full
    // grain list.
    SceneImageMaxSize = SceneFixedSize + ScenePaletteBytes + FieldCells
                        + SceneGrainBytes * ParticleCapacity
};

// The scene file used when none is named.
#define DEFAULT_SCENE_FILE_NAME "Default.vorl"
// What a scene file's name ends with, as the program writes it.
#define SCENE_FILE_EXTENSION ".vorl"

// The current scene file. "Default.vorl" at start; set from the command
// line by AppMain, by a dropped file that loads and by vorl-sim; emptied
// at start-up when the named file exists but is no scene file (or could
// not be moved aside). Empty: no
// current scene file, SaveScene writes nothing. Lives to exit.
extern char SceneFileName[SceneNameSize];

// Copies name into SceneFileName when it fits whole with its zero; false,
// with SceneFileName unchanged, when it does not: cut, it would name
// another file.
bool SetSceneFileName(const char *name);

// Writes the scene beside the current file and renames it into place once
// every byte is written and flushed. Returns 1 on success, 0 when nothing
// was replaced (the previous file is then exactly as it was).
int SaveScene();

// Reads and checks the whole file first; only an acceptable file changes
// anything. Returns 1 when the scene was loaded, 0 when it was refused.
int LoadScene();

// The scene file's bytes in memory, for undo: StoreSceneImage writes
// exactly what SaveScene would write into image (SceneImageMaxSize bytes)
// and returns their count, 0 when the scene cannot be written (a grain
// count out of range). LoadSceneImage takes such bytes as LoadScene takes
// a file: checked whole first, then settings, colours, cells, grains and
// palette (the application moves the menu's check marks); 1 when loaded,
// 0 when refused.
size_t StoreSceneImage(uint8_t *image);
int LoadSceneImage(const uint8_t *image, size_t length);

// An image's head: the bytes before its cells (the fixed part and the
// colour section its marker chooses), that is its settings and colours.
// Its length, 0 when image (length bytes) is too short to hold one.
size_t SceneImageHeadLength(const uint8_t *image, size_t length);
// What an image's head says (length bytes at image): whether it is marked
// for a picture's colours, and its grain count; false and -1 when it is
// too short to say.
bool SceneImageHasPicture(const uint8_t *image, size_t length);
int SceneImageGrainCount(const uint8_t *image, size_t length);
// The rest of an image as the scene is now: the cells and the grains, as
// StoreSceneImage writes them after the head. Their length (body holds
// SceneImageMaxSize bytes), 0 as StoreSceneImage.
size_t StoreSceneBody(uint8_t *body);

// Whether a scene may hold count grains: 0 to the list's capacity. Loading,
// saving and a fresh scene's recipe all ask here.
bool GrainCountFits(int count);

// LoadSceneImage's checks alone: 1 when image would load, 0 (with the
// reason) when it would be refused. Changes nothing else.
int CheckSceneImage(const uint8_t *image, size_t length);

// Why the last LoadScene or SaveScene failed, in a few words ("" after
// success). For vorl-sim's error line.
const char *SceneFailureReason();
