// The zoom: which one fits a screen, and window pixels to cells.
#include <gtest/gtest.h>
#include "display/headless/headless.h"
#include "display/messages.h"
#include "display/zoom.h"

namespace {

TEST(Zoom, TheLargestWindowThatFitsNineTenthsOfTheWorkArea)
{
    struct Case {
        int width, height, zoom;
    };
    const Case cases[] = {
        {1024, 768, 1},  {1920, 1080, 2}, {3840, 2160, 4}, {2560, 1440, 3},
        // Both sides must fit: a wide, low screen is held by its height.
        {7680, 1080, 2},
        // 804 + 40 pixels need 938 of work area: one short is too small.
        {1920, 937, 1},  {1920, 938, 2},
        {640, 480, 1},   {0, 0, 1},       {-5, 100, 1},   {100000, 100000, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomToFit(c.width, c.height), c.zoom) << c.width << " x " << c.height;
}

TEST(Zoom, SettingClampsAndReachesTheBackend)
{
    HeadlessReset();
    const int asked[] = {3, 0, -2, 9, 8, 1};
    const int kept[] = {3, 1, 1, 8, 8, 1};
    for (int i = 0; i < 6; i++) {
        SetWindowZoom(asked[i]);
        EXPECT_EQ(Zoom.zoom, kept[i]) << asked[i];
        EXPECT_EQ(Headless.zoom, kept[i]) << asked[i];
    }
    ResetZoom();
}

TEST(Zoom, PixelsBecomeCellsRoundedDown)
{
    struct Case {
        int zoom, pixelX, pixelY, cellX, cellY;
    };
    const Case cases[] = {
        {1, 100, 200, 100, 200},
        {2, 201, 401, 100, 200},
        {2, 200, 400, 100, 200},
        {3, 1007, 1205, 335, 401},
        {4, 1344, 1608, 336, 402},
        // Left of and above the window, while captured: a cell left of and
        // above it, as 65536 minus the distance.
        {2, -1, -3, 65535, 65534},
        {3, -3, -4, 65535, 65534},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " at " << c.pixelX << ", " << c.pixelY);
        SetWindowZoom(c.zoom);
        int32_t lParam = PixelPointParam(c.pixelX, c.pixelY);
        EXPECT_EQ(PointParamX(lParam), c.cellX);
        EXPECT_EQ(PointParamY(lParam), c.cellY);
    }
    ResetZoom();
}

}  // namespace
