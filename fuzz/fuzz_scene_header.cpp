// LoadSceneImage on a valid scene whose first bytes (header, settings and
// colours) are the input: a whole file is too long for the fuzzer to find
// a bad value of one header field in it. Every grain count up to the
// capacity has grains behind it, so each field's checks are reached.
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_scene_step.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"

enum {
    ExtraGrainRow = 100,
    ExtraGrainsPerRow = GrainRightColumn - GrainLeftColumn + 1,
    HeaderMarkerOffset = 12,
    PictureMarker = 'B'
};

// The valid files the input is laid over, without and with a picture's
// colours; made once.
static uint8_t PlainImage[SceneImageMaxSize];
static uint8_t PictureImage[SceneImageMaxSize];
static size_t PlainLength, PictureLength;
static uint8_t Image[SceneImageMaxSize];

// A new scene with the grain list filled up to its capacity, each grain
// on a cell of its own group.
static void MakeBaseImages()
{
    ResetSettings();
    ResetColors();
    UseColorSet();
    BuildNewScene();
    for (int i = ParticleList.count; i < ParticleCapacity; i++) {
        int extra = i - ParticleList.count;
        int32_t offset = CellOffset(GrainLeftColumn + extra % ExtraGrainsPerRow,
                                    ExtraGrainRow + extra / ExtraGrainsPerRow);
        ParticleList.entries[i] = offset;
        Field[offset] = (i & 1) ? KindSand1A : KindSand2A;
    }
    ParticleList.count = ParticleCapacity;
    PlainLength = StoreSceneImage(PlainImage);
    for (int j = 0; j < PaletteSize; j++)
        PaletteColors[j] = (ColorValue)(j * 0x010203);
    BackgroundFlag = 1;
    PictureLength = StoreSceneImage(PictureImage);
    if (PlainLength == 0 || PictureLength == 0)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    static bool made = false;
    if (!made)
        MakeBaseImages();
    made = true;
    bool picture = size > HeaderMarkerOffset && data[HeaderMarkerOffset] == PictureMarker;
    size_t length = picture ? PictureLength : PlainLength;
    memcpy(Image, picture ? PictureImage : PlainImage, length);
    memcpy(Image, data, size < length ? size : length);
    ResetSettings();
    ResetColors();
    UseColorSet();
    if (LoadSceneImage(Image, length))
        StepLoadedScene();
    LeaveFuzzFolder();
    return 0;
}
