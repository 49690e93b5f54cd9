// The range-coded cells: any field comes back exactly, and a code is
// taken only as the writer writes it for the cells it makes, so that no
// two codes make one field.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "scene/cell_range_code.h"
#include "sim/field.h"

namespace {

// room defaults to three bytes per cell; a writer result of 0 leaves an empty vector, which the
// tests read as running out of room.
std::vector<uint8_t> Code(const std::vector<uint8_t> &cells, size_t room = 3 * FieldCells)
{
    std::vector<uint8_t> code(room);
    code.resize(PutRangeCodedCells(cells.data(), code.data(), code.size()));
    return code;
}

bool Taken(const std::vector<uint8_t> &code, std::vector<uint8_t> *cells)
{
    // Every cell is set to 0xAA first, so a reader that leaves a cell unwritten is caught by the
    // comparison unless that cell really is 0xAA.
    cells->assign(FieldCells, 0xAA);
    return GetRangeCodedCells(code.data(), code.size(), cells->data());
}

TEST(CellRangeCodeTest, EveryFieldComesBackExactly)
{
    const struct {
        const char *what;
        std::function<uint8_t(int x, int y)> cell;
    } cases[] = {
        {"all zero", [](int, int) { return 0; }},
        {"a frame of ones",
         [](int x, int y) { return (uint8_t)(x == 0 || y == 0 || x == FieldWidth - 1 || y == FieldHeight - 1); }},
        {"the corners and edges", [](int x, int y) {
             // Only the top-right and bottom-left cells are 255; every other cell is 0.
             return (uint8_t)((x == FieldWidth - 1 && y == 0) || (x == 0 && y == FieldHeight - 1) ? 255 : 0); }},
        {"blobs of two values",
         [](int x, int y) {
             // A disc of radius 30 around (100, 200) is 1, cells where x/40 equals y/40 are 9 and
             // the rest 0; for example (45, 50) is 9, since both divide to 1.
             return (uint8_t)((x - 100) * (x - 100) + (y - 200) * (y - 200) < 900 ? 1 : x / 40 == y / 40 ? 9 : 0);
         }},
        {"every byte, changing each cell", [](int x, int y) { return (uint8_t)(x * 7 + y * 13); }},
        {"noise", [](int x, int y) { return (uint8_t)(((uint32_t)(x * 2654435761u) ^ (uint32_t)(y * 40503u)) >> 11); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> cells(FieldCells), back;
        for (int i = 0; i < FieldCells; i++)
            cells[i] = c.cell(i % FieldWidth, i / FieldWidth);
        std::vector<uint8_t> code = Code(cells);
        // With the default room an empty code would mean the writer failed.
        ASSERT_FALSE(code.empty());
        ASSERT_TRUE(Taken(code, &back));
        EXPECT_TRUE(back == cells);
        // With too little room the writer says so rather than cutting.
        EXPECT_TRUE(Code(cells, code.size() - 1).empty());
    }
}

TEST(CellRangeCodeTest, AnyCodeNotAsWrittenIsRefused)
{
    std::vector<uint8_t> cells(FieldCells, 0), back;
    // A slanted band: column x fills rows 100+x/9 up to 105+x/8, so x=30 fills rows 103 to 108 and
    // x=199 rows 122 to 129; kind 1 left of x=120, 0x29 from there on.
    for (int x = 30; x < 200; x++)
        for (int y = 100 + x / 9; y < 106 + x / 8; y++)
            cells[y * FieldWidth + x] = (uint8_t)(x < 120 ? 1 : 0x29);
    std::vector<uint8_t> code = Code(cells);
    ASSERT_TRUE(Taken(code, &back));
    // Every byte changed, every cut, a byte more, nothing.
    for (size_t at = 0; at < code.size(); at++) {
        // The lowest bit, the top bit and all eight bits of each byte in turn.
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> changed = code;
            changed[at] ^= flip;
            EXPECT_FALSE(Taken(changed, &back)) << "byte " << at << " ^ " << (int)flip;
        }
        // Every prefix is tried, the empty one at at=0 included; only the full length may be
        // taken.
        EXPECT_FALSE(Taken(std::vector<uint8_t>(code.begin(), code.begin() + at), &back)) << "cut to " << at;
    }
    for (uint8_t more : {0x00, 0xFF}) {
        std::vector<uint8_t> longer = code;
        longer.push_back(more);
        // A trailing byte of either value is refused as well, so the reader takes the code only
        // when it ends exactly where the writer stopped.
        EXPECT_FALSE(Taken(longer, &back));
    }
}

}  // namespace
