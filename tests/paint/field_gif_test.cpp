// The GIF writer: every picture decodes to exactly the colours it was
// given, whatever changed between pictures (cells, the colour table, or
// all 256 indexes at once), and only the changed rectangle is stored.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#include "paint/field_gif.h"
#include "tests/paint/gif_decode.h"
#include "sim/field.h"

namespace {

struct Picture {
    std::vector<uint8_t> cells;
    std::vector<ColorValue> colors;
    int delayCs;
};

// What the window shows for a picture.
std::vector<uint32_t> Shown(const Picture &p)
{
    std::vector<uint32_t> rgb(FieldCells);
    for (int i = 0; i < FieldCells; i++)
        rgb[i] = p.colors[p.cells[i]] & ColorRgbBits;
    return rgb;
}

class FieldGifTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        snprintf(name, sizeof name, "/tmp/vorl-gif-XXXXXX");
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        srand(7);
    }
    void TearDown() override { unlink(name); }

    // Writes the pictures and decodes the file.
    DecodedGif WriteAndDecode(const std::vector<Picture> &pictures, int scale = 1)
    {
        FILE *file = fopen(name, "wb");
        EXPECT_NE(file, nullptr);
        EXPECT_TRUE(BeginFieldGif(file, scale));
        for (const Picture &p : pictures)
            EXPECT_TRUE(AddFieldGifPicture(p.cells.data(), p.colors.data(), p.delayCs));
        EXPECT_EQ(FieldGif.pictures, (int)pictures.size());
        EXPECT_TRUE(EndFieldGif());
        EXPECT_EQ(fclose(file), 0);
        return DecodeGif(name);
    }

    static std::vector<ColorValue> RandomColors()
    {
        std::vector<ColorValue> colors(PaletteSize);
        for (ColorValue &c : colors)
            c = MakeColor(rand() % 256, rand() % 256, rand() % 256);
        return colors;
    }

    char name[64];
};

// Pictures whose pictures after the first change in every way the writer
// tells apart: a small change, none, a change in all 256 indexes, a new
// colour table and the first table again.
std::vector<Picture> ChangingPictures(std::vector<ColorValue> (*randomColors)())
{
    std::vector<Picture> pictures;
    Picture p{std::vector<uint8_t>(FieldCells), randomColors(), 4};
    // Kinds 2-5 (no walls yet); the block below starts as 255 on its
    // first row and 0 under it, which none of its new values repeat.
    for (uint8_t &c : p.cells)
        c = (uint8_t)(2 + rand() % 4);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++)
            p.cells[CellOffset(50 + x, 200 + y)] = y == 0 ? 255 : 0;
    pictures.push_back(p);
    // A small change: a wall across row 100, columns 20-29.
    for (int x = 20; x < 30; x++)
        p.cells[CellOffset(x, 100)] = 1;
    pictures.push_back(p);
    // Nothing changed; a delay under the minimum.
    p.delayCs = 0;
    pictures.push_back(p);
    // A block at (50, 200) whose changed pixels use all 256 indexes, with
    // unchanged pixels inside its rectangle (every other row stays).
    p.delayCs = 5;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++)
            if (y % 2 == 0)
                p.cells[CellOffset(50 + x, 200 + y)] = (uint8_t)((y / 2) * 32 + x);
    pictures.push_back(p);
    // A new colour table with the same cells: every pixel whose colour
    // moved is stored, in a table of the picture's own.
    p.colors = randomColors();
    pictures.push_back(p);
    // Back to the first table.
    p.colors = pictures[0].colors;
    p.cells[CellOffset(0, 0)] = 7;
    pictures.push_back(p);
    return pictures;
}

TEST_F(FieldGifTest, EveryPictureDecodesToItsColoursAndOnlyTheChangeIsStored)
{
    std::vector<Picture> pictures = ChangingPictures(RandomColors);
    DecodedGif gif = WriteAndDecode(pictures);
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.width, FieldWidth);
    EXPECT_EQ(gif.height, FieldHeight);
    ASSERT_EQ(gif.pictures.size(), pictures.size());
    const int expectedDelays[] = {4, 4, GifMinDelayCs, 5, 5, 5};
    for (size_t i = 0; i < pictures.size(); i++) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        EXPECT_TRUE(gif.pictures[i] == Shown(pictures[i]));
        EXPECT_EQ(gif.delays[i], expectedDelays[i]);
    }
    struct Rect { int left, top, width, height; };
    const Rect expected[] = {{0, 0, 336, 402}, {20, 100, 10, 1}, {0, 0, 1, 1},
                             {50, 200, 32, 15}, {0, 0, 336, 402}, {0, 0, 336, 402}};
    for (size_t i = 0; i < pictures.size(); i++) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        EXPECT_EQ(gif.rects[i].Left, expected[i].left);
        EXPECT_EQ(gif.rects[i].Top, expected[i].top);
        EXPECT_EQ(gif.rects[i].Width, expected[i].width);
        EXPECT_EQ(gif.rects[i].Height, expected[i].height);
    }
}

// At the window's zoom each cell is a scale x scale square: the picture
// at 3 is the picture at 1 grown three times, with the same delays, and
// each stored rectangle is the one at 1 grown likewise.
TEST_F(FieldGifTest, AtScaleThreeEachPictureIsTheOneAtOneGrownThreeTimes)
{
    std::vector<Picture> pictures = ChangingPictures(RandomColors);
    DecodedGif one = WriteAndDecode(pictures, 1);
    DecodedGif three = WriteAndDecode(pictures, 3);
    ASSERT_EQ(three.error, "");
    EXPECT_EQ(three.width, 3 * FieldWidth);
    EXPECT_EQ(three.height, 3 * FieldHeight);
    ASSERT_EQ(three.pictures.size(), one.pictures.size());
    EXPECT_EQ(three.delays, one.delays);
    for (size_t i = 0; i < pictures.size(); i++) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        int differences = 0;
        for (int y = 0; y < three.height; y++)
            for (int x = 0; x < three.width; x++)
                differences += three.pictures[i][y * three.width + x] != one.pictures[i][(y / 3) * FieldWidth + x / 3];
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(three.rects[i].Left, 3 * one.rects[i].Left);
        EXPECT_EQ(three.rects[i].Top, 3 * one.rects[i].Top);
        EXPECT_EQ(three.rects[i].Width, 3 * one.rects[i].Width);
        EXPECT_EQ(three.rects[i].Height, 3 * one.rects[i].Height);
    }
}

// Two table entries of one colour: a cell moving between them shows no
// change, and the picture stores nothing of it.
TEST_F(FieldGifTest, ACellThatKeepsItsColourIsNoChange)
{
    Picture p{std::vector<uint8_t>(FieldCells, 0), std::vector<ColorValue>(PaletteSize, 0), 2};
    p.colors[1] = MakeColor(10, 20, 30);
    p.colors[2] = MakeColor(10, 20, 30);
    p.cells[CellOffset(5, 5)] = 1;
    std::vector<Picture> pictures{p};
    p.cells[CellOffset(5, 5)] = 2;
    p.cells[CellOffset(9, 7)] = 1;
    pictures.push_back(p);
    DecodedGif gif = WriteAndDecode(pictures);
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.pictures.size(), 2u);
    EXPECT_TRUE(gif.pictures[1] == Shown(p));
    EXPECT_EQ(gif.rects[1].Left, 9);
    EXPECT_EQ(gif.rects[1].Top, 7);
    EXPECT_EQ(gif.rects[1].Width, 1);
}

TEST_F(FieldGifTest, AWriteThatFailsIsReported)
{
    FILE *full = fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    setvbuf(full, nullptr, _IONBF, 0);
    std::vector<uint8_t> cells(FieldCells, 0);
    std::vector<ColorValue> colors(PaletteSize, 0);
    ASSERT_TRUE(BeginFieldGif(full, 1));
    EXPECT_FALSE(AddFieldGifPicture(cells.data(), colors.data(), 2));
    EXPECT_FALSE(AddFieldGifPicture(cells.data(), colors.data(), 2));
    EXPECT_FALSE(EndFieldGif());
    fclose(full);
}

// A first picture's delay: its milliseconds in hundredths, rounded, never
// under 2 nor beyond what the file holds.
TEST(GifDelay, FollowsTheMillisecondsWithinTheFilesLimits)
{
    const struct {
        long long ms;
        int cs;
    } cases[] = {{0, 2}, {17, 2}, {36, 4}, {50, 5}, {54, 5}, {55, 6}, {120, 12},
                 {655350, 65535}, {1LL << 40, 65535}};
    for (const auto &c : cases)
        EXPECT_EQ(GifDelayFollowing(c.ms, 0), c.cs) << c.ms << " ms";
}

// A recording's delays, read back from the file: their running total
// stays within half a hundredth of the played time after every picture,
// each delay one of the two hundredths around the pace (never drifting by
// rounding each picture alone), at every pace the file can show.
TEST_F(FieldGifTest, DelaysRunningTotalFollowsThePlayedTime)
{
    Picture p{std::vector<uint8_t>(FieldCells, 2), RandomColors(), 0};
    const long long paces[] = {20, 33, 36, 50, 54, 55, 120, 1000};
    for (long long ms : paces) {
        SCOPED_TRACE(ms);
        enum { Pictures = 40 };
        FILE *out = fopen(name, "wb");
        ASSERT_TRUE(out);
        ASSERT_TRUE(BeginFieldGif(out, 1));
        for (int i = 0; i < Pictures; i++)
            ASSERT_TRUE(AddFieldGifPictureForMs(p.cells.data(), p.colors.data(), ms));
        ASSERT_TRUE(EndFieldGif());
        fclose(out);
        DecodedGif gif = DecodeGif(name, false);
        ASSERT_EQ(gif.delays.size(), (size_t)Pictures);
        long long totalCs = 0;
        for (int i = 0; i < Pictures; i++) {
            totalCs += gif.delays[i];
            long long playedMs = (i + 1) * ms;
            EXPECT_LE(std::llabs(totalCs * 10 - playedMs), 5) << "after picture " << i;
            EXPECT_GE(gif.delays[i], ms / 10);
            EXPECT_LE(gif.delays[i], (ms + 9) / 10);
        }
    }
}

// "Normal" alternates 4 and 3: 36 ms a frame is 3.6 hundredths on average.
TEST_F(FieldGifTest, NormalPaceAlternatesFourAndThree)
{
    Picture p{std::vector<uint8_t>(FieldCells, 2), RandomColors(), 0};
    FILE *out = fopen(name, "wb");
    ASSERT_TRUE(out);
    ASSERT_TRUE(BeginFieldGif(out, 1));
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(AddFieldGifPictureForMs(p.cells.data(), p.colors.data(), 36));
    ASSERT_TRUE(EndFieldGif());
    fclose(out);
    EXPECT_EQ(DecodeGif(name, false).delays, (std::vector<int>{4, 3, 4, 3, 4}));
}

// What a picture asks for is kept when the file can show it, else the
// nearest delay it can.
TEST(GifDelay, HundredthsAreBroughtIntoRange)
{
    const struct {
        long long asked;
        int cs;
    } cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {65535, 65535},
                 {65536, 65535}, {1LL << 40, 65535}};
    for (const auto &c : cases)
        EXPECT_EQ(GifDelayInRange(c.asked), c.cs) << c.asked << " cs";
}

}  // namespace
