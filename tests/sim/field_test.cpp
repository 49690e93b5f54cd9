/*
 * Checks the field layout, 336 cells to a row and 402 rows numbered from the top, and that
 * occupancy reads only a cell's kind bits.
 */
#include <gtest/gtest.h>
#include "sim/field.h"

TEST(Field, OffsetsAreRowByRowFromTheTop)
{
    EXPECT_EQ(CellOffset(0, 400), 134400);
    EXPECT_EQ(CellOffset(1, 400), 134401);
    EXPECT_EQ(CellOffset(0, 59), 19824);
    EXPECT_EQ(FieldCells, 135072);
}

TEST(Field, OccupiedLooksAtTheKindBitsOnly)
{
    EXPECT_TRUE(CellOccupied(9));    // shade 1, wall
    EXPECT_FALSE(CellOccupied(8));   // shade 1, empty
    EXPECT_FALSE(CellOccupied(248)); // shade 31, empty
    EXPECT_TRUE(CellOccupied(6));
}
