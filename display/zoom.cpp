// The zoom: which one fits the screen, setting it, and window pixels to
// cells.
#include "display/zoom.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/window.h"

ZoomRecord Zoom = {ZoomMin};

// Room is the work area's share less the frame allowance, and the zoom grows while one step more
// still fits both ways. At 1920 x 1080 and 90%: room 1712 x 932, 402 x 2 = 804 fits, 402 x 3 =
// 1206 does not, so 2.
static int ZoomInShare(int workWidth, int workHeight, int percent)
{
    // 64-bit products: a work area is the window system's number.
    long long roomX = (long long)workWidth * percent / 100 - FrameAllowanceWidth;
    long long roomY = (long long)workHeight * percent / 100 - FrameAllowanceHeight;
    // When even zoom 2 does not fit, ZoomMin is returned anyway.
    int zoom = ZoomMin;
    while (zoom < ZoomMax && (long long)ClientWidth * (zoom + 1) <= roomX &&
           (long long)ClientHeight * (zoom + 1) <= roomY)
        zoom++;
    return zoom;
}

int ZoomToFit(int workWidth, int workHeight)
{
    return ZoomInShare(workWidth, workHeight, ScreenSharePercent);
}

int ZoomThatFitsTheScreen()
{
    int width = 0, height = 0;
    SysScreenWorkArea(&width, &height);
    return ZoomToFit(width, height);
}

int LargestZoomOnTheScreen()
{
    int width = 0, height = 0;
    SysScreenWorkArea(&width, &height);
    return ZoomInShare(width, height, 100);
}

void SetWindowZoom(int zoom)
{
    if (zoom < ZoomMin)
        zoom = ZoomMin;
    if (zoom > ZoomMax)
        zoom = ZoomMax;
    Zoom.zoom = zoom;
    SysSetZoom(zoom);
}

static int FloorDivide(int value, int divisor)
{
    int quotient = value / divisor;
    // Division truncates toward zero, so a negative value with a remainder steps down once: -1 / 3
    // gives -1, not 0.
    if (value % divisor != 0 && value < 0)
        quotient--;
    return quotient;
}

int32_t PixelPointParam(int pixelX, int pixelY)
{
    // Held at ZoomMin or more, so the divisor is never zero.
    int zoom = Zoom.zoom >= ZoomMin ? Zoom.zoom : ZoomMin;
    return MakePointParam(FloorDivide(pixelX, zoom), FloorDivide(pixelY, zoom));
}

void ResetZoom()
{
    Zoom.zoom = ZoomMin;
}
