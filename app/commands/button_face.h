// The button-face brush: what the About box paints its background and its
// texts' background with.
#pragma once
#include <cstdint>
#include "paint/palette.h"

// The system's button-face colour (COLOR_BTNFACE): the light grey that
// dialogs are painted in.
enum : uint32_t { ButtonFaceColor = 0x00C0C0C0u };

// A brush is a colour with a handle; the handle is nonzero while the brush
// exists. Made by AppMain at start-up, deleted by OnClose; lives between.
struct BrushRecord {
    int32_t handle;
    ColorValue color;
};
extern BrushRecord ButtonFaceBrush;

void CreateButtonFaceBrush();
void DeleteButtonFaceBrush();
