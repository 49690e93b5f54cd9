// LoadScene on any bytes: it must refuse or accept without reading or
// writing out of bounds, and an accepted scene must be safe to step.
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_scene_step.h"
#include "scene/settings.h"
#include "scene/scene_file.h"
#include "sim/field.h"
#include "sim/grains.h"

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
