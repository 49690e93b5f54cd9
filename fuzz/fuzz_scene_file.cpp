// LoadScene on any bytes: it must refuse or accept without reading or
// writing out of bounds, and an accepted scene must be safe to step.
#include "fuzz/fuzz_folder.h"
#include "scene/settings.h"
#include "scene/scene_file.h"
#include "sim/field.h"
#include "sim/grains.h"

enum { FuzzSteps = 2 };

// What the frame cycle does with a loaded scene: index the motion tables
// by the sand kinds and step every grain.
static void StepLoadedScene()
{
    if (Settings.speed < 0 || Settings.speed > 9 || Palette.entryCount < 6)
        abort();
    for (int i = 0; i < FuzzSteps; i++)
        StepGrains(Field, ParticleList.entries, ParticleList.count,
                   MotionRules[Settings.sandKind1], MotionRules[Settings.sandKind2]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    ResetSettings();
    ResetColors();
    UseColorSet();
    WriteFuzzFile("Default.vorl", data, size);
    if (LoadScene())
        StepLoadedScene();
    LeaveFuzzFolder();
    return 0;
}
