// vorl_gif_check GIF SCENE...: decodes the animation with giflib and
// compares picture i, pixel for pixel, with scene file i as the window
// would show it (its cells in its colours), each cell a square of the
// animation's scale (its width over the field's). Exit 0 when the counts and
// every pixel agree; 1 with the first difference on standard error.
// vorl_gif_check --delays GIF: prints each picture's delay in hundredths
// of a second, one a line.
#include <cstdio>
#include <cstring>
#include "paint/draw.h"
#include "display/headless/headless.h"
#include "paint/palette.h"
#include "tests/paint/gif_decode.h"
#include "scene/colors.h"
#include "scene/scene_file.h"
#include "sim/field.h"

static int PrintDelays(const char *name)
{
    DecodedGif gif = DecodeGif(name, false);
    if (!gif.error.empty()) {
        fprintf(stderr, "%s: %s\n", name, gif.error.c_str());
        return 1;
    }
    for (int delay : gif.delays)
        printf("%d\n", delay);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--delays") == 0)
        return PrintDelays(argv[2]);
    if (argc < 2) {
        fprintf(stderr, "usage: vorl_gif_check GIF SCENE...\n");
        return 2;
    }
    DecodedGif gif = DecodeGif(argv[1]);
    if (!gif.error.empty()) {
        fprintf(stderr, "%s: %s\n", argv[1], gif.error.c_str());
        return 1;
    }
    int scenes = argc - 2;
    if ((int)gif.pictures.size() != scenes) {
        fprintf(stderr, "%zu pictures, %d scenes\n", gif.pictures.size(), scenes);
        return 1;
    }
    int scale = gif.width / FieldWidth;
    if (scale < 1 || gif.width != FieldWidth * scale || gif.height != FieldHeight * scale) {
        fprintf(stderr, "%d x %d is no scale of the field\n", gif.width, gif.height);
        return 1;
    }
    HeadlessReset();
    SetDrawOnWindow(0);
    for (int i = 0; i < scenes; i++) {
        const char *scene = argv[2 + i];
        if (!SetSceneFileName(scene) || !LoadScene()) {
            fprintf(stderr, "%s: %s\n", scene, SceneFailureReason());
            return 1;
        }
        for (int pixel = 0; pixel < gif.width * gif.height; pixel++) {
            int x = pixel % gif.width / scale, y = pixel / gif.width / scale;
            uint32_t shown = Palette.backBufferColors[Field[CellOffset(x, y)]] & ColorRgbBits;
            if (gif.pictures[i][pixel] != shown) {
                fprintf(stderr, "picture %d, cell (%d, %d): %06x, the scene shows %06x\n", i, x, y,
                        gif.pictures[i][pixel], shown);
                return 1;
            }
        }
    }
    printf("%d pictures match\n", scenes);
    return 0;
}
