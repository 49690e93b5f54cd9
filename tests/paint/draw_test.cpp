/*
 * Tests the drawing layer's boxes, lines, single pixels, ellipses and pen widths against the Field
 * cell array. Before each test the fixture builds a palette and fills Field with a sentinel byte,
 * so any cell a shape writes can be found afterwards. Written() collects the changed cells and
 * checks that each holds Ink. Exact shapes are written as unions of inclusive rectangles, expanded
 * by RectCells and compared as sets. Ellipses are checked through shape properties instead:
 * bounds, mirror symmetry, unbroken rows and no gaps.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"

namespace {

// A std::pair orders by x and then by y, which lets cells live in a std::set.
typedef std::pair<int, int> CellXY;  // (x, y)
// Being a set, cells covered by two overlapping expected rectangles count once, and equality
// ignores drawing order.
typedef std::set<CellXY> CellSet;

// It must differ from Ink, because Written() counts every non-sentinel byte as drawn.
const uint8_t Sentinel = 0xEE;
const int Ink = 17;  // the palette entry every shape is drawn in

struct Rect {
    // Both ends count, so {10, 10, 19, 10} is one row of 10 cells.
    int left, top, right, bottom;  // inclusive
};

// An empty vector, or a Rect with left > right, adds no cells, which is how a case says "nothing
// drawn".
CellSet RectCells(std::vector<Rect> rects)
{
    CellSet cells;
    for (const Rect &r : rects)
        for (int y = r.top; y <= r.bottom; y++)
            for (int x = r.left; x <= r.right; x++)
                cells.insert(CellXY(x, y));
    return cells;
}

// Every palette entry gets its own colour, the Field is filled with a
// sentinel, and the pen is one cell wide: each cell a shape writes shows
// up as the byte Ink.
class Draw : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDrawOnWindow(0);
        // A pen width left over from an earlier test would widen every shape, so it is reset
        // before the palette and Field are prepared.
        SetPenWidth(0);
        // Begin, one Add per entry, then Finish: entry i is red i, so no two entries share a
        // colour.
        BeginPalette();
        for (int i = 0; i < PaletteSize; i++)
            AddPaletteColor(MakeColor(i, 255 - i, (i * 7) & 255));
        FinishPalette();
        memset(Field, Sentinel, sizeof Field);
    }
    // Resetting here as well keeps a wide pen from one test out of any code that runs before the
    // next SetUp.
    void TearDown() override { SetPenWidth(0); }

    // The cells that changed, checking that they all hold the ink.
    static CellSet Written()
    {
        CellSet cells;
        for (int y = 0; y < FieldHeight; y++)
            for (int x = 0; x < FieldWidth; x++) {
                // CellOffset turns (x, y) into the index of that cell in Field.
                uint8_t byte = Field[CellOffset(x, y)];
                if (byte == Sentinel)
                    continue;
                // A wrong byte is reported with its coordinates, but the cell is still added, so
                // the set comparison stays meaningful.
                EXPECT_EQ(byte, Ink) << "at " << x << "," << y;
                cells.insert(CellXY(x, y));
            }
        return cells;
    }
    static void Clear() { memset(Field, Sentinel, sizeof Field); }
};

struct BoxCase {
    const char *name;
    int left, top, right, bottom, mode;
    std::vector<Rect> cells;
};

// The cases show the shared rules: mode bit 1 draws the outline, bit 2 the fill, and higher bits
// are ignored. Right and bottom are exclusive, so 10..20 covers cells 10..19, and corners are put
// in order whichever way they come. A fill alone stops one cell short of the outline's right and
// bottom edges. For "clipped outline" (-5..5), only the right column x=4 and the bottom row y=4
// fall inside the field.
TEST_F(Draw, BoxesCoverExactlyTheirCells)
{
    const std::vector<Rect> outline10 = {{10, 10, 19, 10}, {10, 19, 19, 19},
                                         {10, 10, 10, 19}, {19, 10, 19, 19}};
    const BoxCase cases[] = {
        {"outline", 10, 10, 20, 20, 1, outline10},
        {"fill without pen", 10, 10, 20, 20, 2, {{10, 10, 18, 18}}},
        {"outline and fill", 10, 10, 20, 20, 3, {{10, 10, 19, 19}}},
        {"mode 0", 10, 10, 20, 20, 0, {}},
        {"other bits ignored", 10, 10, 20, 20, 4 | 1, outline10},
        {"corners swapped", 20, 20, 10, 10, 1, outline10},
        {"corners crossed", 20, 10, 10, 20, 3, {{10, 10, 19, 19}}},
        {"clipped", 300, 390, 400, 450, 3, {{300, 390, 335, 401}}},
        {"clipped outline", -5, -5, 5, 5, 1, {{0, 4, 4, 4}, {4, 0, 4, 4}}},
        {"whole field", 0, 0, 336, 402, 3, {{0, 0, 335, 401}}},
        {"reservoir", 0, 0, 336, 60, 1,
         {{0, 0, 335, 0}, {0, 59, 335, 59}, {0, 0, 0, 59}, {335, 0, 335, 59}}},
        {"border frame", 0, 0, 336, 402, 1,
         {{0, 0, 335, 0}, {0, 401, 335, 401}, {0, 0, 0, 401}, {335, 0, 335, 401}}},
        {"no width", 10, 10, 10, 20, 3, {}},
        {"no height", 10, 10, 20, 10, 1, {}},
        {"one column outline", 10, 10, 11, 20, 1, {{10, 10, 10, 19}}},
        {"one column fill", 10, 10, 11, 20, 2, {}},
        {"two cells fill", 10, 10, 12, 12, 2, {{10, 10, 10, 10}}},
        {"far outside", INT_MIN, INT_MIN, -1, -1, 3, {}},
        {"huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, {}},
        {"huge fill", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2, {{0, 0, 335, 401}}},
    };
    // Every case draws onto the same Field, so each one starts from a sentinel-filled field.
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        DrawBox(c.left, c.top, c.right, c.bottom, c.mode, PaletteColor(Ink));
        EXPECT_EQ(Written(), RectCells(c.cells));
    }
}

TEST_F(Draw, BoxFiguresCountTheirCells)
{
    // For the 10x10 box: the outline is 4*10-4 = 36 cells, the fill alone is 9x9 = 81, and both
    // together make the full 100.
    const int expected[4] = {0, 36, 81, 100};
    for (int mode = 0; mode < 4; mode++) {
        Clear();
        DrawBox(10, 10, 20, 20, mode, PaletteColor(Ink));
        EXPECT_EQ(Written().size(), (size_t)expected[mode]) << "mode " << mode;
    }
}

struct LineCase {
    const char *name;
    int x1, y1, x2, y2;
    std::vector<Rect> cells;
};

// For "right to left", 20 -> 10 writes 11..20: the start cell 20 is in and the end cell 10 is out.
// Ends far outside the field are clipped without overflow, so "far ends" fills the whole of row 5.
TEST_F(Draw, LinesIncludeTheStartAndExcludeTheEnd)
{
    const LineCase cases[] = {
        {"point to itself", 5, 7, 5, 7, {}},
        {"one step", 5, 7, 6, 7, {{5, 7, 5, 7}}},
        {"right to left", 20, 59, 10, 59, {{11, 59, 20, 59}}},
        {"closing the floor", 0, 59, 335, 59, {{0, 59, 334, 59}}},
        {"opening the floor", 4, 59, 332, 59, {{4, 59, 331, 59}}},
        {"gate hole", 100, 59, 102, 59, {{100, 59, 101, 59}}},
        {"upwards", 3, 10, 3, 5, {{3, 6, 3, 10}}},
        {"diagonal", 0, 0, 5, 5, {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}},
        {"partly left of the field", -10, 5, 5, 5, {{0, 5, 4, 5}}},
        {"ends past the field", 330, 5, 400, 5, {{330, 5, 335, 5}}},
        {"above the field", -10, -1, 50, -1, {}},
        {"far ends", -2000000000, 5, 2000000000, 5, {{0, 5, 335, 5}}},
        {"widest ends", INT_MIN, 400, INT_MAX, 400, {{0, 400, 335, 400}}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        DrawLine(c.x1, c.y1, c.x2, c.y2, PaletteColor(Ink));
        EXPECT_EQ(Written(), RectCells(c.cells));
    }
}

TEST_F(Draw, TheWidestDiagonalCrossesTheFieldCornerToCorner)
{
    // With a slope of 1 the line leaves the field at x = 336 before y can reach 402, so exactly
    // the 336 cells (i, i) are written.
    DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PaletteColor(Ink));
    CellSet expected;
    for (int i = 0; i < FieldWidth; i++)
        expected.insert(CellXY(i, i));
    EXPECT_EQ(Written(), expected);
}

// A sloped line: one cell per step along its longer axis, each cell within
// half a cell of the exact line, neighbours touching, start in, end out.
TEST_F(Draw, SlopedLinesFollowTheExactLine)
{
    // Each slope appears in both directions, along both major axes, and from nearly flat to nearly
    // steep.
    const int ends[][4] = {{10, 10, 30, 17}, {30, 17, 10, 10}, {10, 10, 17, 30}, {17, 30, 10, 10},
                           {40, 10, 20, 16}, {20, 16, 40, 10}, {50, 50, 47, 90}, {5, 5, 8, 6},
                           {100, 100, 101, 140}, {0, 0, 335, 401}};
    for (const auto &e : ends) {
        int x1 = e[0], y1 = e[1], x2 = e[2], y2 = e[3];
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " -> " << x2 << "," << y2);
        Clear();
        DrawLine(x1, y1, x2, y2, PaletteColor(Ink));
        CellSet cells = Written();
        int dx = x2 - x1, dy = y2 - y1;
        // One cell per major-axis step. For 10,10 -> 30,17, dx=20 and dy=7, so 20 cells are
        // expected.
        int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(cells.size(), (size_t)steps);
        EXPECT_TRUE(cells.count(CellXY(x1, y1)));
        EXPECT_FALSE(cells.count(CellXY(x2, y2)));
        for (const CellXY &c : cells) {
            // distance along the minor axis, in steps of the major one
            double t = std::abs(dx) >= std::abs(dy) ? double(c.first - x1) / dx : double(c.second - y1) / dy;
            double minorOff = std::abs(dx) >= std::abs(dy) ? c.second - (y1 + t * dy) : c.first - (x1 + t * dx);
            EXPECT_LE(std::abs(minorOff), 0.5) << c.first << "," << c.second;
            EXPECT_GE(t, 0.0);
            // t below 1 confirms again that no cell at or past the end point is written.
            EXPECT_LT(t, 1.0);
            // The start cell is exempt, so a line of one cell passes. Every other cell needs one
            // of its eight neighbours in the set, so a line with a break fails.
            bool touches = c == CellXY(x1, y1);
            for (int ny = -1; ny <= 1 && !touches; ny++)
                for (int nx = -1; nx <= 1; nx++)
                    if ((nx || ny) && cells.count(CellXY(c.first + nx, c.second + ny)))
                        touches = true;
            EXPECT_TRUE(touches) << c.first << "," << c.second;
        }
    }
}

TEST_F(Draw, PixelsInsideOnly)
{
    // Any coordinate outside 0..335 by 0..401 returns -1 and writes nothing.
    EXPECT_EQ(DrawPixel(336, 0, PaletteColor(Ink)), -1);
    EXPECT_EQ(DrawPixel(-1, 5, PaletteColor(Ink)), -1);
    EXPECT_EQ(DrawPixel(0, 402, PaletteColor(Ink)), -1);
    EXPECT_EQ(DrawPixel(INT_MIN, INT_MAX, PaletteColor(Ink)), -1);
    EXPECT_TRUE(Written().empty());
    // Inside the field, DrawPixel returns the entry's back-buffer colour.
    EXPECT_EQ(DrawPixel(335, 401, PaletteColor(Ink)), (int)Palette.backBufferColors[Ink]);
    EXPECT_EQ(Written(), RectCells({{335, 401, 335, 401}}));
}

TEST_F(Draw, ShapesRecordModeAndColour)
{
    DrawBox(1, 1, 5, 5, 2, PaletteColor(Ink));
    // Each shape records the mode and colour it last used. A line always records mode 1.
    EXPECT_EQ(DrawState.currentMode, 2);
    EXPECT_EQ(DrawState.currentColor, PaletteColor(Ink));
    DrawLine(1, 1, 5, 5, PaletteColor(3));
    EXPECT_EQ(DrawState.currentMode, 1);
    EXPECT_EQ(DrawState.currentColor, PaletteColor(3));
    DrawEllipse(1, 1, 5, 5, 3, PaletteColor(4));
    EXPECT_EQ(DrawState.currentMode, 3);
    // SetPenWidth hands back and stores the width as given, negative included. The drawing code
    // itself decides how such a width draws.
    EXPECT_EQ(SetPenWidth(-4), -4);
    EXPECT_EQ(DrawState.penWidth, -4);
}

// Rows that a horizontal line on row 100 covers in its middle column.
TEST_F(Draw, PenWidthsCoverThatManyRows)
{
    // A width of w covers w rows, and an even width puts its extra row above. For width 10, rows
    // 100-5 through 100+4, that is 95..104. Widths 0, 1 and negative draw one row.
    const struct {
        int width, firstRow, lastRow;
    } cases[] = {{0, 100, 100}, {1, 100, 100}, {-3, 100, 100}, {2, 99, 100},
                 {3, 99, 101},  {4, 98, 101},  {5, 98, 102},   {10, 95, 104}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        Clear();
        SetPenWidth(c.width);
        // Column 100 is the middle of 50..149, well clear of the round ends.
        DrawLine(50, 100, 150, 100, PaletteColor(Ink));
        CellSet cells = Written();
        int first = INT_MAX, last = INT_MIN;
        for (const CellXY &cell : cells) {
            first = std::min(first, cell.second);
            last = std::max(last, cell.second);
            if (cell.first == 100) {
                EXPECT_TRUE(cell.second >= c.firstRow && cell.second <= c.lastRow);
            }
        }
        EXPECT_EQ(first, c.firstRow);
        EXPECT_EQ(last, c.lastRow);
        for (int y = c.firstRow; y <= c.lastRow; y++)
            EXPECT_TRUE(cells.count(CellXY(100, y))) << "row " << y;
    }
}

TEST_F(Draw, WideLinesHaveRoundEndsAtBothPoints)
{
    // A 5-wide pen reaches two cells out. The thin line stops at 149, yet the cap reaches 152, so
    // the cap is centred on the excluded end point 150.
    SetPenWidth(5);
    DrawLine(50, 100, 150, 100, PaletteColor(Ink));
    CellSet cells = Written();
    // Round: the end reaches two cells out on the line's own row, but not
    // in the corners of the pen's square.
    EXPECT_TRUE(cells.count(CellXY(48, 100)));
    EXPECT_TRUE(cells.count(CellXY(152, 100)));
    EXPECT_FALSE(cells.count(CellXY(48, 98)));
    EXPECT_FALSE(cells.count(CellXY(152, 102)));
    EXPECT_FALSE(cells.count(CellXY(47, 100)));
    EXPECT_FALSE(cells.count(CellXY(153, 100)));
    // Symmetric about the line and about its middle.
    for (const CellXY &c : cells) {
        // 200 - y mirrors about row 100, and 200 - x mirrors about column 100, the midpoint of the
        // two end points 50 and 150.
        EXPECT_TRUE(cells.count(CellXY(c.first, 200 - c.second)));
        EXPECT_TRUE(cells.count(CellXY(200 - c.first, c.second)));
    }
}

TEST_F(Draw, WideShapesStayInsideTheField)
{
    SetPenWidth(9);
    DrawLine(-3, -3, 340, 405, PaletteColor(Ink));
    DrawBox(-2, -2, 338, 404, 1, PaletteColor(Ink));
    DrawEllipse(-100, -100, 436, 502, 1, PaletteColor(Ink));
    SetPenWidth(100000);
    // A pen of 100000 on row 0 covers every row of the field. So the count of written cells equals
    // FieldCells only if every cell is drawn and clipping holds.
    DrawLine(INT_MIN, 0, INT_MAX, 0, PaletteColor(Ink));
    EXPECT_EQ(Written().size(), (size_t)FieldCells);  // and nothing beside it (sanitizer build)
}

TEST_F(Draw, WideBoxOutlineIsCentredOnTheOneCellOutline)
{
    SetPenWidth(3);
    // The one-cell outline sits on row 10 and column 30. A 3-wide pen spreads each side one cell
    // either way, while the interior stays untouched.
    DrawBox(10, 10, 31, 31, 1, PaletteColor(Ink));
    CellSet cells = Written();
    for (int y = 9; y <= 11; y++)
        EXPECT_TRUE(cells.count(CellXY(20, y)));  // top side, rows 9-11
    for (int x = 29; x <= 31; x++)
        EXPECT_TRUE(cells.count(CellXY(x, 20)));  // right side, columns 29-31
    EXPECT_FALSE(cells.count(CellXY(20, 8)));
    EXPECT_FALSE(cells.count(CellXY(20, 12)));
    EXPECT_FALSE(cells.count(CellXY(20, 20)));
    EXPECT_TRUE(cells.count(CellXY(9, 9)));  // round join of a 3-wide pen is its 3x3 square
}

// The bounds of a cell set, inclusive.
Rect Bounds(const CellSet &cells)
{
    // Starts inverted so the first cell sets all four edges. On an empty set the inverted
    // rectangle is what comes back.
    Rect r = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const CellXY &c : cells) {
        r.left = std::min(r.left, c.first);
        r.right = std::max(r.right, c.first);
        r.top = std::min(r.top, c.second);
        r.bottom = std::max(r.bottom, c.second);
    }
    return r;
}

// Every row of the set is one unbroken run of cells.
bool RowsAreSpans(const CellSet &cells)
{
    // For an empty set the loop never runs and the result is true. A row with no cell, or a row
    // with a hole, makes it false.
    Rect b = Bounds(cells);
    for (int y = b.top; y <= b.bottom; y++) {
        int count = 0, left = INT_MAX, right = INT_MIN;
        for (int x = b.left; x <= b.right; x++)
            if (cells.count(CellXY(x, y))) {
                count++;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (count == 0 || count != right - left + 1)
            return false;
    }
    return true;
}

// Each cell is reflected through the centre of b. For b spanning 20..39, x=21 must be matched by
// x=38, both horizontally and vertically.
bool Mirrored(const CellSet &cells, const Rect &b)
{
    for (const CellXY &c : cells) {
        if (!cells.count(CellXY(b.left + b.right - c.first, c.second)))
            return false;
        if (!cells.count(CellXY(c.first, b.top + b.bottom - c.second)))
            return false;
    }
    return true;
}

// Every row and every column between the bounds holds a cell of the set.
bool NoGaps(const CellSet &cells, const Rect &b)
{
    std::set<int> rows, columns;
    for (const CellXY &c : cells) {
        columns.insert(c.first);
        rows.insert(c.second);
    }
    // Counting distinct rows and columns proves that none is missing only when every cell lies
    // within b. The ellipse test checks exactly that first.
    return (int)rows.size() == b.bottom - b.top + 1 && (int)columns.size() == b.right - b.left + 1;
}

TEST_F(Draw, EllipsesAreInscribedInTheBoxCells)
{
    for (int width = 1; width <= 26; width++)
        for (int height = 1; height <= 26; height++) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            const int left = 20, top = 30;
            // The box cells are the ones DrawBox would fill with mode 3: the right and bottom
            // corner values are exclusive.
            Rect box = {left, top, left + width - 1, top + height - 1};
            Clear();
            DrawEllipse(left, top, left + width, top + height, 1, PaletteColor(Ink));
            CellSet outline = Written();
            ASSERT_FALSE(outline.empty());
            Rect b = Bounds(outline);
            EXPECT_TRUE(b.left == box.left && b.top == box.top && b.right == box.right && b.bottom == box.bottom);
            EXPECT_TRUE(Mirrored(outline, box));
            EXPECT_TRUE(NoGaps(outline, box));

            Clear();
            // Corners are passed reversed here, so the outline-and-fill case also covers the
            // corner reordering.
            DrawEllipse(left + width, top + height, left, top, 3, PaletteColor(Ink));
            CellSet both = Written();
            EXPECT_EQ(Bounds(both).right, box.right);
            EXPECT_EQ(Bounds(both).bottom, box.bottom);
            EXPECT_TRUE(RowsAreSpans(both));
            EXPECT_TRUE(Mirrored(both, box));
            // The mode-3 shape must contain the mode-1 outline cell for cell.
            for (const CellXY &c : outline)
                EXPECT_TRUE(both.count(c));

            Clear();
            DrawEllipse(left, top, left + width, top + height, 2, PaletteColor(Ink));
            CellSet fill = Written();
            // As with boxes, a fill alone drops the last column and row, so a one-cell-wide or
            // one-cell-high ellipse fills nothing.
            if (width == 1 || height == 1) {
                EXPECT_TRUE(fill.empty());
                continue;
            }
            Rect smaller = {left, top, box.right - 1, box.bottom - 1};
            Rect f = Bounds(fill);
            EXPECT_TRUE(f.left == smaller.left && f.top == smaller.top && f.right == smaller.right &&
                        f.bottom == smaller.bottom);
            EXPECT_TRUE(RowsAreSpans(fill));
            EXPECT_TRUE(Mirrored(fill, smaller));
        }
}

TEST_F(Draw, ClippedEllipsesKeepTheirInsidePart)
{
    // The same ellipse drawn across the top-left corner and fully inside:
    // the corner's cells are the inside one's, shifted.
    for (int mode = 1; mode <= 3; mode++) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Clear();
        DrawEllipse(100, 100, 181, 161, mode, PaletteColor(Ink));
        CellSet inside = Written();
        Clear();
        // This is the same 81x61 ellipse moved by (-140, -130). So only the cells of the inside
        // copy with x >= 140 and y >= 130 should appear, shifted by that amount.
        DrawEllipse(-40, -30, 41, 31, mode, PaletteColor(Ink));
        CellSet corner = Written();
        CellSet expected;
        for (const CellXY &c : inside)
            if (c.first >= 140 && c.second >= 130)
                expected.insert(CellXY(c.first - 140, c.second - 130));
        EXPECT_EQ(corner, expected);
    }
}

TEST_F(Draw, OversizedEllipsesDrawNothing)
{
    // A large ellipse that still draws shows that the cut-off for oversized ellipses lies beyond
    // these 60000-cell spans.
    DrawEllipse(-30000, -30000, 30000, 30000, 3, PaletteColor(Ink));
    EXPECT_FALSE(Written().empty());  // still within the limit
    Clear();
    // At full int range nothing is drawn at all, not even a clipped part.
    DrawEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3, PaletteColor(Ink));
    EXPECT_TRUE(Written().empty());
}

TEST_F(Draw, WideEllipseOutlineIsCentredOnTheOneCellOutline)
{
    DrawEllipse(50, 50, 151, 101, 1, PaletteColor(Ink));
    CellSet thin = Written();
    Clear();
    SetPenWidth(3);
    DrawEllipse(50, 50, 151, 101, 1, PaletteColor(Ink));
    CellSet wide = Written();
    for (const CellXY &c : thin)
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                EXPECT_TRUE(wide.count(CellXY(c.first + dx, c.second + dy)));
    // The bounds grow by one cell: left from 50 to 49, bottom from 100 to 101.
    EXPECT_EQ(Bounds(wide).left, 49);
    EXPECT_EQ(Bounds(wide).bottom, 101);
    EXPECT_FALSE(wide.count(CellXY(100, 75)));  // the middle stays untouched
}

}  // namespace
