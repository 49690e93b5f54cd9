// The one-cell ellipse outline against the curve it stands for: the
// ellipse through the centres of the box's outer columns and rows. Its
// cells lie on the curve, the curve is covered by its cells, and they form
// one closed ring, the same in all four quarters.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include "paint/draw.h"
#include "paint/palette.h"
#include "sim/field.h"

namespace {

typedef std::pair<int, int> CellXY;  // (x, y)
typedef std::set<CellXY> CellSet;

const uint8_t Ink = 1;

// How far a cell's centre may lie from the curve, and a point of the curve
// from the nearest cell's centre: a little over half a cell's diagonal,
// which the flattest ellipses (3 cells across) need at their tips. A cell
// beside the right one is a whole cell off.
const double MaxCellOffCurve = 0.75;
const double MaxCurveUncovered = 0.9;

class DrawEllipseShape : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDrawOnWindow(0);
        SetPenWidth(0);
        BeginPalette();
        AddPaletteColor(MakeColor(0, 0, 0));
        AddPaletteColor(MakeColor(255, 255, 255));
        FinishPalette();
    }

    // The outline touching columns left..right and rows top..bottom.
    static CellSet Outline(int left, int top, int right, int bottom)
    {
        memset(Field, 0, sizeof Field);
        DrawEllipse(left, top, right + 1, bottom + 1, DrawOutline, PaletteColor(Ink));
        CellSet cells;
        for (int i = 0; i < FieldCells; i++)
            if (Field[i] == Ink)
                cells.insert(CellXY(i % FieldWidth, i / FieldWidth));
        return cells;
    }
};

// Points of the curve, close enough together that the nearest one to any
// place stands for the curve there within a hundredth of a cell.
std::vector<std::pair<double, double>> CurvePoints(int left, int top, int right, int bottom)
{
    double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    int count = (int)(100 * (a + b)) + 8;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < count; i++) {
        double t = 2 * M_PI * i / count;
        points.push_back({cx + a * cos(t), cy + b * sin(t)});
    }
    return points;
}

double Distance(const CellXY &cell, const std::pair<double, double> &point)
{
    return hypot(cell.first - point.first, cell.second - point.second);
}

// Each cell's distance to the curve, and each curve point's to the
// nearest cell, looked up only around the point: further is too far.
void ExpectOnTheCurve(const CellSet &cells, int left, int top, int right, int bottom)
{
    std::map<CellXY, double> nearest;
    double worstUncovered = 0;
    std::pair<double, double> worstPoint;
    for (const auto &point : CurvePoints(left, top, right, bottom)) {
        double covered = 1e9;
        int px = (int)floor(point.first + 0.5), py = (int)floor(point.second + 0.5);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                CellXY cell(px + dx, py + dy);
                double d = Distance(cell, point);
                if (cells.count(cell)) {
                    covered = std::min(covered, d);
                    auto found = nearest.find(cell);
                    if (found == nearest.end() || d < found->second)
                        nearest[cell] = d;
                }
            }
        if (covered > worstUncovered) {
            worstUncovered = covered;
            worstPoint = point;
        }
    }
    EXPECT_LE(worstUncovered, MaxCurveUncovered) << "no cell near the curve at " << worstPoint.first << ","
                                            << worstPoint.second;
    for (const CellXY &cell : cells) {
        auto found = nearest.find(cell);
        double d = found == nearest.end() ? 1e9 : found->second;
        EXPECT_LE(d, MaxCellOffCurve) << "cell " << cell.first << "," << cell.second << " off the curve";
    }
}

// One closed ring: every cell reached from any other through cells that
// touch at a side or a corner, and, where the ellipse has an inside, no way
// out of it from the centre between the cells (side steps only).
void ExpectClosedRing(const CellSet &cells, int left, int top, int right, int bottom)
{
    ASSERT_FALSE(cells.empty());
    CellSet reached;
    std::vector<CellXY> open = {*cells.begin()};
    reached.insert(*cells.begin());
    while (!open.empty()) {
        CellXY c = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                CellXY n(c.first + dx, c.second + dy);
                if (cells.count(n) && reached.insert(n).second)
                    open.push_back(n);
            }
    }
    EXPECT_EQ(reached.size(), cells.size()) << "the outline falls apart";
    if (right - left < 2 || bottom - top < 2)
        return;
    CellXY centre((left + right) / 2, (top + bottom) / 2);
    ASSERT_FALSE(cells.count(centre)) << "no inside";
    CellSet inside = {centre};
    open = {centre};
    while (!open.empty()) {
        CellXY c = open.back();
        open.pop_back();
        if (c.first <= left || c.first >= right || c.second <= top || c.second >= bottom) {
            ADD_FAILURE() << "the inside leaks out at " << c.first << "," << c.second;
            return;
        }
        for (CellXY n : {CellXY(c.first - 1, c.second), CellXY(c.first + 1, c.second),
                         CellXY(c.first, c.second - 1), CellXY(c.first, c.second + 1)})
            if (!cells.count(n) && inside.insert(n).second)
                open.push_back(n);
    }
}

void ExpectSymmetric(const CellSet &cells, int left, int top, int right, int bottom)
{
    for (const CellXY &c : cells) {
        EXPECT_TRUE(cells.count(CellXY(left + right - c.first, c.second))) << c.first << "," << c.second;
        EXPECT_TRUE(cells.count(CellXY(c.first, top + bottom - c.second))) << c.first << "," << c.second;
    }
}

TEST_F(DrawEllipseShape, OutlineIsAClosedSymmetricRingOnTheCurve)
{
    std::vector<std::pair<int, int>> sizes;  // columns and rows spanned
    for (int w = 1; w <= 24; w++)
        for (int h = 1; h <= 24; h++)
            sizes.push_back({w, h});
    for (auto size : std::vector<std::pair<int, int>>{
             {40, 41}, {101, 51}, {51, 101}, {200, 7}, {7, 200}, {300, 3}, {3, 390}, {330, 390}, {64, 64}})
        sizes.push_back(size);
    for (auto size : sizes) {
        const int left = 3, top = 5, right = left + size.first - 1, bottom = top + size.second - 1;
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        CellSet cells = Outline(left, top, right, bottom);
        ExpectOnTheCurve(cells, left, top, right, bottom);
        ExpectClosedRing(cells, left, top, right, bottom);
        ExpectSymmetric(cells, left, top, right, bottom);
        if (HasFailure())
            return;
    }
}

}  // namespace
