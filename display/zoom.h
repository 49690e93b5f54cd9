// Zoom: each cell shown as a z x z square of window pixels. The program
// and its handlers keep thinking in cells: the window's client size stays
// 336 x 402 cells, and mouse positions arrive in cells.
#pragma once
#include <cstdint>

enum {
    ZoomMin = 1,
    ZoomMax = 8,
    // What a window manager's frame and title add around the client area,
    // allowed for when choosing the zoom that fits the screen.
    FrameAllowanceWidth = 16,
    FrameAllowanceHeight = 40,
    // The window may take this share of the screen's work area, in percent.
    ScreenSharePercent = 90
};

// The zoom the window shows now. 1 at start; changed only by SetWindowZoom.
// Lives to exit; ResetZoom puts it back (tests).
struct ZoomRecord {
    int zoom;
};
extern ZoomRecord Zoom;

// The largest zoom whose window fits in the share of a work area of
// width x height pixels; at least ZoomMin, at most ZoomMax.
int ZoomToFit(int workWidth, int workHeight);

// ZoomToFit of the screen's work area (SysScreenWorkArea). Called once by
// AppMain, before the window is shown.
int ZoomThatFitsTheScreen();

// The largest zoom whose window, frame included, fits in the whole work
// area of the screen (SysScreenWorkArea); at least ZoomMin. Larger ones
// would put the bottom of the field off the screen.
int LargestZoomOnTheScreen();

// Clamps zoom to ZoomMin-ZoomMax, keeps it and gives the window its new
// size at once (SysSetZoom). Called at start-up and by the zoom commands.
void SetWindowZoom(int zoom);

// A position in window pixels as the mouse messages carry it: in cells,
// the pixels divided by the zoom and rounded down, so that a pixel left
// of or above the client area is a cell left of or above it too. Called
// by the FLTK backend for every mouse message; the page sends cells.
int32_t PixelPointParam(int pixelX, int pixelY);

void ResetZoom();
