// LoadBackground with "bg.pal" of any bytes and a small "bg.raw".
#include "fuzz/fuzz_folder.h"
#include "sim/field.h"

// Writes the fuzzer's bytes as the palette file next to a fixed raw file, reloads the background
// from reset colours, and aborts unless the flag is set, the palette is full and no colour has
// top-byte bits.
enum { FuzzRawSize = 64 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    static const uint8_t raw[FuzzRawSize] = {0, 1, 2, 3, 31, 32, 255, 7, 8, 9};
    // The folder lasts for the whole process, so the raw file is written only for the first input
    // and reused after that.
    static bool rawWritten = false;
    if (!rawWritten)
        WriteFuzzFile("bg.raw", raw, sizeof raw);
    rawWritten = true;
    WriteFuzzFile("bg.pal", data, size);
    ResetColors();
    LoadBackground();
    if (BackgroundFlag != 1 || Palette.entryCount != PaletteSize)
        abort();
    for (int j = 0; j < PaletteSize; j++) {
        if (PaletteColors[j] >> 24)
            abort();
    }
    LeaveFuzzFolder();
    return 0;
}
