// The grains: their list, the layout of a new scene, the motion generator and
// the step that moves every grain once per frame.
#include "sim/grains.h"
#include "sim/motion_rules.h"

ParticleListRecord ParticleList;

enum {
    MotionGeneratorStartA = 0x101,
    MotionGeneratorStartB = 0x3FF,
    MotionColumnShift = 16,
    MotionColumnMask = 15,
    MotionColumns = 16
};

MotionGeneratorRecord MotionGenerator = { MotionGeneratorStartA, MotionGeneratorStartB };

void ResetMotionGenerator()
{
    MotionGenerator.a = MotionGeneratorStartA;
    MotionGenerator.b = MotionGeneratorStartB;
}

int DrawMotionColumn()
{
    MotionGenerator.a += MotionGenerator.b;
    MotionGenerator.b += MotionGenerator.a;
    return (int)((MotionGenerator.a >> MotionColumnShift) & MotionColumnMask);
}

// The layout scrambles the grains over the block of rows 6-54, columns
// 1-334: 47 is prime to 334 and 37 to 49, so every cell gets exactly one
// grain, and neighbours in a row belong to alternating groups.
enum {
    LayoutColumns = 334,
    LayoutRows = 49,
    LayoutColumnStride = 47,
    LayoutRowStride = 37,
    LayoutBase = 6 * FieldWidth + GrainLeftColumn  // 2017, cell (1, 6)
};

void LayOutGrains()
{
    int i = 0;
    for (int j = 1; j <= LayoutColumns; j++) {
        for (int k = 0; k < LayoutRows; k++) {
            // Column 1 + (47 j mod 334), row 6 + (37 k mod 49).
            ParticleList.entries[i] = (LayoutColumnStride * j % LayoutColumns)
                                      + (LayoutRowStride * k % LayoutRows) * FieldWidth
                                      + LayoutBase;
            i++;
        }
    }
    ParticleList.count = (int16_t)i;
}

// The mark a grain writes into the cell it moves to, by index mod 8: odd
// indexes are group 1 (kinds 2, 3), even ones group 2 (kinds 4, 5); colour
// B when (index & 6) is 0.
static const uint8_t GrainMarks[8] = {
    KindSand2B, KindSand1B, KindSand2A, KindSand1A,
    KindSand2A, KindSand1A, KindSand2A, KindSand1A
};

// 1 when the cell is occupied (its kind is not 0), else 0, without a branch.
static inline uint32_t OccupiedBit(Cell c)
{
    return ((uint32_t)(c & CellKindMask) + 7u) >> 3;
}

// The step. Moves take effect at once, so grain i sees every move of grains
// 0 .. i-1 of this same step. It trusts the field's invariants: the border
// frame is wall and every grain lies in rows 1-400, columns 1-334, so all
// four neighbours of a grain are inside the field.
//
// The mask and the writes are computed without branches: the table entry is
// random, and a branch on it mispredicts about every other grain. A grain
// that stays (step 0) rewrites its own cell with the byte it already holds.
void StepGrains(Cell *field, int32_t *entries, int count,
                const int32_t *table1, const int32_t *table2)
{
    if (count <= 0)
        return;
    uint32_t a = MotionGenerator.a;
    uint32_t b = MotionGenerator.b;
    for (int i = 0; i < count; i++) {
        const int32_t *table = (i & 1) ? table1 : table2;
        int32_t v = entries[i];
        uint32_t kind = field[v] & CellKindMask;
        uint32_t mask = 0;
        int32_t t;
        if (v > WrapThreshold) {
            int32_t w = v - WrapDistance;
            if ((field[w] & CellKindMask) == KindEmpty) {
                t = w;
                goto Move;
            }
            mask = NeighbourBelow;
        }
        mask |= OccupiedBit(field[v - FieldWidth])
                | OccupiedBit(field[v - 1]) << 1
                | OccupiedBit(field[v + 1]) << 2
                | OccupiedBit(field[v + FieldWidth]) << 3;
        a += b;
        b += a;
        t = v + table[mask * MotionColumns + ((a >> MotionColumnShift) & MotionColumnMask)];
    Move:
        {
            // moved: all ones when the grain changes cell, else 0. The old
            // cell loses its kind unless it is a wall drawn over the grain.
            uint32_t moved = 0u - (uint32_t)(t != v);
            uint32_t clearOld = moved & (0u - (uint32_t)(kind != KindWall)) & CellKindMask;
            field[v] = (Cell)(field[v] & ~clearOld);
            Cell target = field[t];
            field[t] = (Cell)((target & ~(moved & CellKindMask)) | (GrainMarks[i & 7] & moved));
            entries[i] = t;
        }
    }
    MotionGenerator.a = a;
    MotionGenerator.b = b;
}
