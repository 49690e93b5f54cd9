// The screenshot's picture: at the window's zoom each cell is a crisp
// square, the picture at 3 being the one at 1 grown three times.
#include <gtest/gtest.h>
#include <cstdio>
#include <png.h>
#include <vector>
#include "paint/field_png.h"
#include "paint/palette.h"
#include "paint/picture_file.h"
#include "sim/field.h"

namespace {

struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

PngPicture WriteAndRead(int scale)
{
    PngPicture picture;
    FILE *file = tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(WriteFieldPng(file, scale));
    rewind(file);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file)) {
        image.format = PNG_FORMAT_RGB;
        picture.width = (int)image.width;
        picture.height = (int)image.height;
        picture.rgb.resize(PNG_IMAGE_SIZE(image));
        EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr));
    }
    fclose(file);
    return picture;
}

TEST(FieldPngTest, AtScaleThreeThePictureIsTheOneAtOneGrownThreeTimes)
{
    for (int i = 0; i < PaletteSize; i++)
        Palette.backBufferColors[i] = MakeColor(i, (i * 7) & 255, 255 - i);
    for (int i = 0; i < FieldCells; i++)
        Field[i] = (Cell)(i * 31 % 256);
    PngPicture one = WriteAndRead(1), three = WriteAndRead(3);
    ASSERT_EQ(one.width, FieldWidth);
    ASSERT_EQ(one.height, FieldHeight);
    ASSERT_EQ(three.width, 3 * FieldWidth);
    ASSERT_EQ(three.height, 3 * FieldHeight);
    int differences = 0;
    for (int y = 0; y < three.height; y++)
        for (int x = 0; x < three.width; x++)
            for (int c = 0; c < 3; c++)
                differences += three.rgb[(y * three.width + x) * 3 + c] !=
                               one.rgb[((y / 3) * FieldWidth + x / 3) * 3 + c];
    EXPECT_EQ(differences, 0);
}

TEST(FieldPngTest, EveryZoomOfTheWindowIsWrittenAndNoMore)
{
    // The largest zoom's rows fit the writer; a scale out of range is
    // brought within 1 to PictureScaleMax.
    EXPECT_EQ(WriteAndRead(PictureScaleMax).width, PictureScaleMax * FieldWidth);
    EXPECT_EQ(WriteAndRead(PictureScaleMax + 1).width, PictureScaleMax * FieldWidth);
    EXPECT_EQ(WriteAndRead(0).width, FieldWidth);
}

}  // namespace
