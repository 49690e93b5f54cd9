// The field: the simulation grid and, at the same time, the pixel memory of
// the 8-bit back buffer. Everything that draws, steps or saves works on it.
#pragma once
#include <cstdint>

enum {
    FieldWidth = 336,
    FieldHeight = 402,
    FieldCells = FieldWidth * FieldHeight  // 135,072
};

// A cell byte: kind in bits 0-2, shade index 0-31 in bits 3-7.
typedef uint8_t Cell;

enum {
    CellKindMask = 0x07,
    CellShadeMask = 0xF8,
    CellShadeShift = 3
};

enum CellKind {
    KindEmpty = 0,
    KindWall = 1,
    KindSand1A = 2,  // grain group 1 (odd index), colour A
    KindSand1B = 3,  // grain group 1, colour B
    KindSand2A = 4,  // grain group 2 (even index), colour A
    KindSand2B = 5   // grain group 2, colour B
    // 6 and 7 have no meaning of their own: they block like a wall.
};

// Rows and columns with fixed roles (inclusive).
enum {
    ReservoirFloorRow = 59,
    GrainTopRow = 1,
    GrainBottomRow = 400,
    GrainLeftColumn = 1,
    GrainRightColumn = 334
};

// Row by row from the top: cell (x, y) is Field[y * FieldWidth + x].
// Wiped by: a new scene (BuildNewScene) and a loaded scene (LoadScene),
// both in place. Written by: the step, the gate, the pen and eraser, the
// scene script. Survives: everything else, from start-up to exit.
extern Cell Field[FieldCells];

inline int CellOffset(int x, int y) { return y * FieldWidth + x; }
inline int CellKindOf(Cell c) { return c & CellKindMask; }
inline bool CellOccupied(Cell c) { return (c & CellKindMask) != 0; }
