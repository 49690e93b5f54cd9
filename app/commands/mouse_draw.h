// Drawing walls with the left button and erasing with the right.
#pragma once
#include <cstdint>
#include "display/messages.h"

enum DragState { DragNone = 0, DragPen = 1, DragEraser = 2 };

// Not part of a scene: loading or "Clear" leave it alone.
struct DragRecord {
    int32_t state;
    int32_t lastX, lastY;  // press position, then the last move that drew
};
extern DragRecord Drag;

// Ends a drag of either button, as its button's release would. Called
// when the system menu opens.
void EndAnyDrag();

int32_t OnLeftButtonDown(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnLeftButtonUp(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnRightButtonDown(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnRightButtonUp(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
int32_t OnMouseMove(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
