// Presenting the Field on the page: each byte through the back buffer's
// colour table into red, green, blue, alpha bytes, which the page puts
// into its canvas at its next turn.
#include <emscripten.h>
#include <cstring>
#include "paint/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "sim/field.h"

// The picture the page shows: one 32-bit pixel per cell, bytes red,
// green, blue, alpha in memory. Written by SysBlit; lives to exit.
static uint32_t Picture[FieldCells];

EM_JS(void, WebSetPicture, (const uint32_t *pixels, int width, int height), {
    VorlPage.setPicture(HEAPU8.buffer, pixels, width, height);
});

// The page copies the picture into its canvas at its next turn: the
// browser shows nothing drawn between two turns anyway.
EM_JS(void, WebPictureChanged, (void), {
    VorlPage.pictureChanged = true;
    VorlPage.presents++;
});

void SysBlit(int width, int height)
{
    static bool shared;
    if (!shared) {
        WebSetPicture(Picture, FieldWidth, FieldHeight);
        shared = true;
    }
    if (!ClipToClientArea(&width, &height))
        return;
    uint32_t table[PaletteSize];
    for (int i = 0; i < PaletteSize; i++) {
        ColorValue c = Palette.backBufferColors[i];
        uint8_t bytes[4] = {(uint8_t)ColorRed(c), (uint8_t)ColorGreen(c), (uint8_t)ColorBlue(c), 255};
        memcpy(&table[i], bytes, sizeof bytes);
    }
    for (int y = 0; y < height; y++) {
        const Cell *row = Field + y * FieldWidth;
        uint32_t *out = Picture + y * FieldWidth;
        for (int x = 0; x < width; x++)
            out[x] = table[row[x]];
    }
    WebPictureChanged();
}
