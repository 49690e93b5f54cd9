// Wide pens by what a stroke covers: a round pen of the width (its centre
// on the cell for odd widths, on the cell's top-left corner for even ones,
// a cell drawn when its centre lies within half the width of the pen's
// centre) moved along the one-cell path. Where that path can be drawn,
// the stroke is exactly the cells the pen touches on it: every one drawn,
// none outside. Lines too far out to draw their path are held to the
// ideal segment: every cell well within half the width of it drawn,
// nothing further out, with Slack cells for the rounding of the path.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"

namespace {

const uint8_t Ink = 1;
const double Slack = 1.25;
const int Widths[] = {2, 3, 4, 5, 8, 17, 64, 255, 1024};

// The cells a stroke must draw and those it may draw.
struct Cover {
    std::vector<uint8_t> must = std::vector<uint8_t>(FieldCells, 0);
    std::vector<uint8_t> may = std::vector<uint8_t>(FieldCells, 0);
};

// Distance from the centre of cell (x, y) to the segment between the
// centres of cells a and b.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
    double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// What a width's stroke of the segments may and must cover.
Cover SegmentsCover(int width, const std::vector<std::array<double, 4>> &segments)
{
    Cover cover;
    for (int i = 0; i < FieldCells; i++) {
        double nearest = INFINITY;
        for (const auto &s : segments)
            nearest = std::min(nearest, SegmentDistance(i % FieldWidth, i / FieldWidth, s[0], s[1], s[2], s[3]));
        cover.must[i] = nearest <= width / 2.0 - Slack;
        cover.may[i] = nearest <= width / 2.0 + Slack;
    }
    return cover;
}

// Marks the cells that a round pen of width touches at cell (x, y): in
// each row the columns whose centres lie within half the width of the
// pen's centre.
void MarkPen(std::vector<uint8_t> &map, int64_t x, int64_t y, int width)
{
    int even = width % 2 == 0 ? 1 : 0, reach = width / 2 + 1;
    if (x + reach < 0 || x - reach >= FieldWidth || y + reach < 0 || y - reach >= FieldHeight)
        return;
    for (int64_t row = std::max<int64_t>(y - reach, 0); row <= std::min<int64_t>(y + reach, FieldHeight - 1); row++) {
        // In doubled units: u = 2 dx + even, v = 2 dy + even, u^2 + v^2 <= width^2.
        int64_t v = 2 * (row - y) + even, room = (int64_t)width * width - v * v;
        if (room < 0)
            continue;
        int64_t u = (int64_t)std::sqrt((double)room);
        while (u * u > room)
            u--;
        while ((u + 1) * (u + 1) <= room)
            u++;
        // Columns with -u <= 2 dx + even <= u.
        int64_t from = x + (int64_t)std::ceil((-u - even) / 2.0), to = x + (int64_t)std::floor((u - even) / 2.0);
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, FieldWidth - 1);
        if (from <= to)
            memset(&map[(size_t)(row * FieldWidth + from)], 1, (size_t)(to - from + 1));
    }
}

// The pen's cells along a path: what must be drawn and all that may be.
Cover PathCover(int width, const std::vector<std::pair<int64_t, int64_t>> &path)
{
    Cover cover;
    for (const auto &cell : path)
        MarkPen(cover.must, cell.first, cell.second, width);
    cover.may = cover.must;
    return cover;
}

class DrawStroke : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDrawOnWindow(0);
        BeginPalette();
        AddPaletteColor(MakeColor(0, 0, 0));
        AddPaletteColor(MakeColor(255, 255, 255));
        FinishPalette();
    }
    void TearDown() override { SetPenWidth(0); }

    static void Clear(int width)
    {
        memset(Field, 0, sizeof Field);
        SetPenWidth(width);
    }

    // The cells of a one-cell shape, wherever they lie: it is drawn moved
    // by a Field's size at a time until every part of its box has been in
    // view. Drawing does not depend on where a shape lies.
    template <typename Draw>
    static std::vector<std::pair<int64_t, int64_t>> ThinCells(int left, int top, int right, int bottom, Draw draw)
    {
        std::vector<std::pair<int64_t, int64_t>> cells;
        SetPenWidth(1);
        for (int64_t dy = std::min(top, bottom); dy <= std::max(top, bottom); dy += FieldHeight)
            for (int64_t dx = std::min(left, right); dx <= std::max(left, right); dx += FieldWidth) {
                memset(Field, 0, sizeof Field);
                draw((int)(left - dx), (int)(top - dy), (int)(right - dx), (int)(bottom - dy));
                for (int i = 0; i < FieldCells; i++)
                    if (Field[i] == Ink)
                        cells.push_back({i % FieldWidth + dx, i / FieldWidth + dy});
            }
        return cells;
    }

    // Every cell the stroke must cover is drawn and none it may not;
    // names the first cell that is wrong. Returns the cells drawn.
    static int ExpectCovers(const Cover &cover)
    {
        int written = 0;
        for (int i = 0; i < FieldCells; i++) {
            bool drawn = Field[i] == Ink;
            if (drawn != (drawn ? cover.may[i] != 0 : cover.must[i] != 0)) {
                ADD_FAILURE() << "cell " << i % FieldWidth << "," << i / FieldWidth
                              << (drawn ? ": drawn beyond the pen's reach" : ": within the pen's reach, not drawn");
                return written;
            }
            written += drawn;
        }
        return written;
    }

    // The drawn cells of every row, and of every column, are one unbroken
    // run: a straight stroke with round ends is convex.
    static void ExpectNoHoles()
    {
        for (int across = 0; across < 2; across++) {
            int lines = across ? FieldWidth : FieldHeight, length = across ? FieldHeight : FieldWidth;
            for (int line = 0; line < lines; line++) {
                int runs = 0;
                bool before = false;
                for (int k = 0; k < length; k++) {
                    bool drawn = Field[across ? CellOffset(line, k) : CellOffset(k, line)] == Ink;
                    runs += drawn && !before;
                    before = drawn;
                }
                if (runs > 1) {
                    ADD_FAILURE() << (across ? "column " : "row ") << line << " has " << runs << " runs";
                    return;
                }
            }
        }
    }
};

// Lengths from a few cells to far beyond the Field, every direction, and
// lines that reach the Field only with the edge of their stroke.
TEST_F(DrawStroke, WideLinesCoverThePenAlongTheLine)
{
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {100, 100, 103, 101},   {100, 100, 101, 104},   {150, 200, 151, 200},  // short
        {20, 30, 300, 370},     {300, 370, 20, 30},     {310, 20, 25, 390},     // long, both ways
        {10, 200, 320, 200},    {168, 5, 168, 395},     {50, 50, 250, 250},     // straight, diagonal
        {30, 100, 300, 180},    {120, 20, 170, 390},    {300, 100, 40, 133},    // shallow, steep
        {-500, 80, 900, 140},   {200, -900, 250, 1300}, {-99999, -99999, 99999, 99999},
        {-400, -300, 20, 10},   {340, 10, 360, 390},    {-3, 405, 338, 420},    // at and past the border
        {-200, -150, -20, -5},  {400, 500, 800, 430},                           // outside, near a corner
        {2000000000, 5, -2000000000, 7},
    };
    int drawing = 0;
    for (const auto &line : lines) {
        // The one-cell line with its end cell: the path the pen follows.
        std::vector<std::pair<int64_t, int64_t>> path;
        if (std::max({std::abs(line.x1), std::abs(line.x2), std::abs(line.y1), std::abs(line.y2)}) < 2000)
            path = ThinCells(line.x1, line.y1, line.x2, line.y2, [](int x1, int y1, int x2, int y2) {
                DrawLine(x1, y1, x2, y2, PaletteColor(Ink));
                DrawPixel(x2, y2, PaletteColor(Ink));
            });
        for (int width : Widths) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", line " << line.x1 << "," << line.y1
                                            << " to " << line.x2 << "," << line.y2);
            Cover cover = path.empty() ? SegmentsCover(width, {{(double)line.x1, (double)line.y1, (double)line.x2,
                                                                (double)line.y2}})
                                       : PathCover(width, path);
            Clear(width);
            DrawLine(line.x1, line.y1, line.x2, line.y2, PaletteColor(Ink));
            drawing += ExpectCovers(cover) > 0;
            ExpectNoHoles();
        }
    }
    EXPECT_GT(drawing, 150) << "most cases must draw something to prove anything";
}

// Outlines: the box's one-cell outline, and the ellipse's as drawn (its
// shape is tested in draw_ellipse_test), each followed by the pen.
TEST_F(DrawStroke, WideBoxAndEllipseOutlinesCoverThePenAlongTheOutline)
{
    const struct {
        int left, top, right, bottom;
    } boxes[] = {
        {100, 100, 140, 130}, {20, 30, 320, 380}, {150, 150, 151, 190}, {-60, -40, 200, 120},
        {250, 300, 600, 700}, {-300, -300, 700, 700}, {10, 10, 12, 12},
    };
    int drawing = 0;
    for (const auto &box : boxes) {
        std::vector<std::pair<int64_t, int64_t>> outline =
            ThinCells(box.left, box.top, box.right, box.bottom, [](int left, int top, int right, int bottom) {
                DrawEllipse(left, top, right, bottom, DrawOutline, PaletteColor(Ink));
            });
        // The box's one-cell outline as the drawing rules give it.
        std::vector<std::pair<int64_t, int64_t>> sides;
        for (int64_t x = box.left; x < box.right; x++)
            sides.insert(sides.end(), {{x, box.top}, {x, box.bottom - 1}});
        for (int64_t y = box.top; y < box.bottom; y++)
            sides.insert(sides.end(), {{box.left, y}, {box.right - 1, y}});
        for (int width : Widths) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", box " << box.left << "," << box.top
                                            << " to " << box.right << "," << box.bottom);
            Clear(width);
            DrawBox(box.left, box.top, box.right, box.bottom, DrawOutline, PaletteColor(Ink));
            drawing += ExpectCovers(PathCover(width, sides)) > 0;
            Clear(width);
            DrawEllipse(box.left, box.top, box.right, box.bottom, DrawOutline, PaletteColor(Ink));
            drawing += ExpectCovers(PathCover(width, outline)) > 0;
        }
    }
    EXPECT_GT(drawing, 100) << "most cases must draw something to prove anything";
}

}  // namespace
