// Scenes written cell by cell for the simulation's tests and benchmarks,
// without the drawing primitives: the cells a new scene holds when there is
// no scene script and no background picture.
#pragma once
#include <cstring>
#include "sim/field.h"

// Every cell empty, then the reservoir box (rows 0 and 59, columns 0 and
// 335 down to row 59) and the border frame as walls.
inline void WriteBareScene()
{
    memset(Field, KindEmpty, sizeof Field);
    for (int x = 0; x < FieldWidth; x++) {
        Field[CellOffset(x, 0)] = KindWall;
        Field[CellOffset(x, ReservoirFloorRow)] = KindWall;
        Field[CellOffset(x, FieldHeight - 1)] = KindWall;
    }
    for (int y = 0; y < FieldHeight; y++) {
        Field[CellOffset(0, y)] = KindWall;
        Field[CellOffset(FieldWidth - 1, y)] = KindWall;
    }
}

// Only the border frame: an empty field to place single grains in.
inline void WriteBorderOnly()
{
    WriteBareScene();
    for (int x = 1; x < FieldWidth - 1; x++)
        Field[CellOffset(x, ReservoirFloorRow)] = KindEmpty;
}
