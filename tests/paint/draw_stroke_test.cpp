// Wide pens fill each row of a stroke once instead of stamping a disc at
// every point. The cells must be exactly those of the stamping, which is
// kept here, slow and plain, as the reference: the disc at every point of
// the one-cell line or box outline, or at every cell of the one-cell
// ellipse outline as drawn (its shape is tested in draw_ellipse_test).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"

namespace {

const uint8_t Ink = 1;

// ---- the reference: a disc stamped at every pen point

struct Reference {
    std::vector<uint8_t> cells = std::vector<uint8_t>(FieldCells, 0);
    int width = 1;

    // The disc of a width-w pen: the cells (dx, dy) around the point with
    // (2dx + e)^2 + (2dy + e)^2 <= w^2, e = 1 for even widths; written
    // row by row, clipped to the Field.
    std::vector<int> halfRows;

    // The largest dx with (2dx + e)^2 + v^2 <= w^2, found once per row.
    int HalfRow(int row, int64_t v)
    {
        if (halfRows.empty())
            halfRows.assign(width + 3, -1);
        int &dx = halfRows[row];
        if (dx < 0) {
            int even = width % 2 == 0 ? 1 : 0;
            dx = 0;
            while ((2 * (dx + 1) + even) * (2 * (dx + 1) + even) + v * v <= (int64_t)width * width)
                dx++;
        }
        return dx;
    }

    void Stamp(int64_t x, int64_t y)
    {
        int even = width % 2 == 0 ? 1 : 0;
        int reach = width / 2 + 1;
        if (x + reach < 0 || x - reach >= FieldWidth || y + reach < 0 || y - reach >= FieldHeight)
            return;
        for (int dy = -reach; dy <= reach; dy++) {
            int64_t cy = y + dy, v = 2 * dy + even;
            if (cy < 0 || cy >= FieldHeight)
                continue;
            if (even * even + v * v > (int64_t)width * width)
                continue;
            int dx = HalfRow(dy + reach, v);  // the row holds dx = -dx - even .. dx
            int64_t from = std::max<int64_t>(x - dx - even, 0), to = std::min<int64_t>(x + dx, FieldWidth - 1);
            if (from <= to)
                memset(&cells[cy * FieldWidth + from], Ink, (size_t)(to - from + 1));
        }
    }

    // Every point of the line, the end included (a wide pen's line), the
    // minor coordinate rounded to the nearest cell, a tie away from the
    // start.
    void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
    {
        if (x1 == x2 && y1 == y2)
            return;
        int64_t dx = x2 - x1, dy = y2 - y1;
        bool xMajor = llabs(dx) >= llabs(dy);
        int64_t steps = xMajor ? llabs(dx) : llabs(dy), rise = xMajor ? llabs(dy) : llabs(dx);
        int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        for (int64_t k = 0; k <= steps; k++) {
            int64_t offset = (2 * k * rise + steps) / (2 * steps);
            int64_t major = (xMajor ? x1 : y1) + k * majorStep;
            int64_t minor = (xMajor ? y1 : x1) + offset * minorStep;
            if (xMajor)
                Stamp(major, minor);
            else
                Stamp(minor, major);
        }
    }

    // The outline of DrawBox: four runs, both ends included.
    void Box(int left, int top, int right, int bottom)
    {
        Line(left, top, right - 1, top);
        Line(left, bottom - 1, right - 1, bottom - 1);
        Line(left, top, left, bottom - 1);
        Line(right - 1, top, right - 1, bottom - 1);
        if (left == right - 1 || top == bottom - 1)  // a run of one point
            Stamp(left, top), Stamp(right - 1, bottom - 1);
    }
};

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

    // The cells of the one-cell outline, wherever they lie: the ellipse is
    // drawn moved by a Field's size at a time until every part of its box
    // has been in view. Drawing does not depend on where a shape lies.
    static std::vector<std::pair<int64_t, int64_t>> ThinEllipse(int left, int top, int right, int bottom)
    {
        std::vector<std::pair<int64_t, int64_t>> cells;
        SetPenWidth(1);
        for (int64_t dy = top; dy < bottom; dy += FieldHeight)
            for (int64_t dx = left; dx < right; dx += FieldWidth) {
                memset(Field, 0, sizeof Field);
                DrawEllipse((int)(left - dx), (int)(top - dy), (int)(right - dx), (int)(bottom - dy), DrawOutline,
                            PaletteColor(Ink));
                for (int i = 0; i < FieldCells; i++)
                    if (Field[i] == Ink)
                        cells.push_back({i % FieldWidth + dx, i / FieldWidth + dy});
            }
        return cells;
    }

    // Compares the Field with the reference, names the first cell that
    // differs, and returns how many cells were drawn.
    static int ExpectSame(const Reference &reference)
    {
        int written = 0;
        for (int i = 0; i < FieldCells; i++) {
            if (Field[i] != reference.cells[i]) {
                ADD_FAILURE() << "cell " << i % FieldWidth << "," << i / FieldWidth << ": drawn "
                              << (int)Field[i] << ", stamped " << (int)reference.cells[i];
                return written;
            }
            written += Field[i] == Ink;
        }
        return written;
    }
};

const int Widths[] = {2, 3, 4, 5, 8, 17, 64, 255, 1024};

// Lengths from a few cells to far beyond the Field, every direction, and
// lines that reach the Field only with the edge of their stroke.
TEST_F(DrawStroke, WideLinesWriteExactlyTheStampedCells)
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
    for (int width : Widths) {
        for (const auto &line : lines) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", line " << line.x1 << "," << line.y1
                                            << " to " << line.x2 << "," << line.y2);
            Clear(width);
            DrawLine(line.x1, line.y1, line.x2, line.y2, PaletteColor(Ink));
            Reference reference;
            reference.width = width;
            int reach = width / 2 + 1;
            bool farAway = line.x1 < -2 * FieldWidth || line.x1 > 3 * FieldWidth;
            if (farAway) {
                // The reference visits only the points that may reach the
                // Field; the rest of the line stamps nothing.
                int64_t dx = (int64_t)line.x2 - line.x1;
                for (int64_t x = -reach - 1; x <= FieldWidth + reach; x++) {
                    int64_t k = line.x1 - x;  // steps from the start, leftwards
                    int64_t steps = -dx, rise = line.y2 - line.y1;
                    int64_t offset = (2 * k * rise + steps) / (2 * steps);
                    reference.Stamp(x, line.y1 + offset);
                }
            } else {
                reference.Line(line.x1, line.y1, line.x2, line.y2);
            }
            drawing += ExpectSame(reference) > 0;
        }
    }
    EXPECT_GT(drawing, 150) << "most cases must draw something to prove anything";
}

TEST_F(DrawStroke, WideBoxAndEllipseOutlinesWriteExactlyTheStampedCells)
{
    const struct {
        int left, top, right, bottom;
    } boxes[] = {
        {100, 100, 140, 130}, {20, 30, 320, 380}, {150, 150, 151, 190}, {-60, -40, 200, 120},
        {250, 300, 600, 700}, {-300, -300, 700, 700}, {10, 10, 12, 12},
    };
    int drawing = 0;
    for (int width : Widths) {
        for (const auto &box : boxes) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", box " << box.left << "," << box.top
                                            << " to " << box.right << "," << box.bottom);
            Clear(width);
            DrawBox(box.left, box.top, box.right, box.bottom, DrawOutline, PaletteColor(Ink));
            Reference outline;
            outline.width = width;
            outline.Box(box.left, box.top, box.right, box.bottom);
            drawing += ExpectSame(outline) > 0;

            Reference ellipse;
            ellipse.width = width;
            for (const auto &cell : ThinEllipse(box.left, box.top, box.right, box.bottom))
                ellipse.Stamp(cell.first, cell.second);
            Clear(width);
            DrawEllipse(box.left, box.top, box.right, box.bottom, DrawOutline, PaletteColor(Ink));
            drawing += ExpectSame(ellipse) > 0;
        }
    }
    EXPECT_GT(drawing, 100) << "most cases must draw something to prove anything";
}

}  // namespace
