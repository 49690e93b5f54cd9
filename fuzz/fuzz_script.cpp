// A whole scene script, "init.txt", of any bytes. The last byte chooses
// whether it runs in the six-colour palette or in a 256-colour one, so
// that every palette entry can be drawn in.
#include "fuzz/fuzz_folder.h"
#include "scene/scene_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    ResetColors();
    if (size > 0 && (data[size - 1] & 1)) {
        BeginPalette();
        for (int j = 0; j < PaletteSize; j++)
            AddPaletteColor(MakeColor(j, 255 - j, j * 7));
        FinishPalette();
    } else {
        UseColorSet();
    }
    WriteFuzzFile("init.txt", data, size);
    RunSceneScript();
    if (DrawState.penWidth != 0)
        abort();
    LeaveFuzzFolder();
    return 0;
}
