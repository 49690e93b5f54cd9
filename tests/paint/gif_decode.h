// Decodes an animated GIF with giflib into the pictures a viewer shows:
// each frame drawn over the previous picture (transparent pixels keep
// it), one colour value (red in bits 0-7) per pixel.
#pragma once
#include <gif_lib.h>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedGif {
    std::string error;  // "" when the file decoded
    int width = 0, height = 0;
    std::vector<std::vector<uint32_t>> pictures;  // empty unless kept
    std::vector<int> delays;       // hundredths of a second
    std::vector<GifImageDesc> rects;  // where each frame was stored
};

// keepPictures false: only the delays and rectangles, for long files.
inline DecodedGif DecodeGif(const char *name, bool keepPictures = true)
{
    DecodedGif out;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(name, &error);
    if (!gif) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<uint32_t> canvas((size_t)out.width * out.height, 0);
    for (int i = 0; i < gif->ImageCount; i++) {
        const SavedImage &image = gif->SavedImages[i];
        GraphicsControlBlock control = {};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        if (control.DisposalMode > DISPOSE_DO_NOT) {
            out.error = "a disposal this decoder does not draw";
            break;
        }
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc &d = image.ImageDesc;
        for (int y = 0; y < d.Height; y++) {
            for (int x = 0; x < d.Width; x++) {
                int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor)
                    continue;
                const GifColorType &c = map->Colors[index];
                canvas[(size_t)(d.Top + y) * out.width + d.Left + x] =
                    (uint32_t)c.Red | (uint32_t)c.Green << 8 | (uint32_t)c.Blue << 16;
            }
        }
        if (keepPictures)
            out.pictures.push_back(canvas);
        out.delays.push_back(control.DelayTime);
        out.rects.push_back(d);
    }
    DGifCloseFile(gif, &error);
    return out;
}
