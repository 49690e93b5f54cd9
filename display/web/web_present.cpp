// Presenting the Field on the page: the presented cells and colours are
// kept, and turned into red, green, blue, alpha bytes when the page puts
// them into its canvas at its next turn.
#include <emscripten.h>
#include <cstring>
#include "paint/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "sim/field.h"

// The picture the page shows: one 32-bit pixel per cell, bytes red,
// green, blue, alpha in memory. Made from Shown when the page is about to
// put it into its canvas; lives to exit.
static uint32_t Picture[FieldCells];

// The latest presented field and its colours, as SysBlit found them. At
// "No wait" the program presents far more often than the browser paints:
// only the last one before each paint is turned into pixels. Written by
// SysBlit; lives to exit.
static struct {
    Cell cells[FieldCells];
    uint32_t colors[PaletteSize];
    int width, height;
} Shown;

EM_JS(void, WebSetPicture, (const uint32_t *pixels, int width, int height), {
    VorlPage.setPicture(HEAPU8.buffer, pixels, width, height);
});

// The page copies the picture into its canvas at its next turn: the
// browser shows nothing drawn between two turns anyway.
EM_JS(void, WebPictureChanged, (void), {
    VorlPage.pictureChanged = true;
    VorlPage.presents++;
});

// Red, green, blue and full alpha bytes in memory.
static uint32_t OpaquePixel(ColorValue c)
{
    uint8_t bytes[4] = {(uint8_t)ColorRed(c), (uint8_t)ColorGreen(c), (uint8_t)ColorBlue(c), 255};
    uint32_t pixel;
    memcpy(&pixel, bytes, sizeof bytes);
    return pixel;
}

// Called by the page just before it puts the picture into its canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void WebRenderPicture()
{
    for (int y = 0; y < Shown.height; y++) {
        const Cell *row = Shown.cells + y * FieldWidth;
        uint32_t *out = Picture + y * FieldWidth;
        for (int x = 0; x < Shown.width; x++)
            out[x] = Shown.colors[row[x]];
    }
    // No note is drawn over the field here: the page shows the notes in
    // its title and its foot line, where a phone's reader finds them, and
    // its canvas stays the field's picture.
}

void SysBlit(int width, int height)
{
    static bool shared;
    if (!shared) {
        WebSetPicture(Picture, FieldWidth, FieldHeight);
        shared = true;
    }
    if (!ClipToClientArea(&width, &height))
        return;
    for (int i = 0; i < PaletteSize; i++)
        Shown.colors[i] = OpaquePixel(Palette.backBufferColors[i]);
    for (int y = 0; y < height; y++)
        memcpy(Shown.cells + y * FieldWidth, Field + y * FieldWidth, (size_t)width);
    Shown.width = width;
    Shown.height = height;
    WebPictureChanged();
}
