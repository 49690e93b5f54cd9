// The grains: their list, the layout of a new scene, the motion generator and
// the step that moves every grain once per frame.
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include <cstring>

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

// One draw on a copy of the generator's words: the step keeps them in
// locals for the length of a step.
static inline uint32_t NextMotionColumn(uint32_t &a, uint32_t &b)
{
    a += b;
    b += a;
    return (a >> MotionColumnShift) & MotionColumnMask;
}

int DrawMotionColumn()
{
    return (int)NextMotionColumn(MotionGenerator.a, MotionGenerator.b);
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

int LayOutGrainsInto(int32_t *entries)
{
    int i = 0;
    for (int j = 1; j <= LayoutColumns; j++) {
        for (int k = 0; k < LayoutRows; k++) {
            // Column 1 + (47 j mod 334), row 6 + (37 k mod 49).
            entries[i] = (LayoutColumnStride * j % LayoutColumns)
                         + (LayoutRowStride * k % LayoutRows) * FieldWidth
                         + LayoutBase;
            i++;
        }
    }
    return i;
}

void LayOutGrains()
{
    ParticleList.count = (int16_t)LayOutGrainsInto(ParticleList.entries);
}

// The neighbour mask as a table row (mask x 16), without a branch and with
// three loads: the left and right neighbours come in one four-byte read,
// and the four neighbours are packed into one word, left, above, right,
// below in bytes 0-3. Adding 7 to a byte's kind bits carries into its bit
// 3 exactly when the cell is occupied; one multiplication then moves
// those four bits, in mask order (above 1, left 2, right 4, below 8), to
// bits 24-27 without any two colliding. This measured about a tenth
// faster than testing the neighbours byte by byte.
enum : uint32_t {
    KindBytes = 0x07070707u,
    CarryBits = 0x08080808u,
    LeftRightBytes = 0x00FF00FFu,  // of the bytes left, this cell, right, next
    GatherMultiplier = (1u << 25) | (1u << 16) | (1u << 10) | (1u << 3),
    GatherShift = 24 - 4,          // bits 24-27 to bits 4-7: mask x 16
    MaskRowBits = 0xF0u
};

static inline uint32_t MaskRow(const Cell *field, int32_t v)
{
    uint32_t around;
    memcpy(&around, field + v - 1, sizeof around);
    uint32_t packed = (around & LeftRightBytes) | (uint32_t)field[v - FieldWidth] << 8
                      | (uint32_t)field[v + FieldWidth] << 24;
    uint32_t occupied = (((packed & KindBytes) + KindBytes) & CarryBits) >> 3;
    return ((occupied * GatherMultiplier) >> GatherShift) & MaskRowBits;
}

// One grain's turn. The step trusts the field's invariants: the border
// frame is wall and every grain lies in rows 1-400, columns 1-334, so all
// four neighbours of a grain are inside the field, and so is the cell
// after its right neighbour, which the mask's four-byte read takes along.
//
// The mask is built without branches. The write is behind a branch on
// purpose: a branchless write (a grain that stays rewriting its own cell)
// measured slower, since every grain then stores to a cell whose address is
// known only after the table read, and the following grains' reads wait on
// it. Most grains rest or fall for many frames in a row, so the branch
// mostly predicts well.
static inline void MoveGrain(Cell *field, int32_t *entry, const int32_t *table, uint32_t mark,
                             uint32_t &a, uint32_t &b)
{
    int32_t v = *entry;
    uint32_t kind = field[v] & CellKindMask;  // read before anything else
    uint32_t row = 0;
    int32_t t;
    if (v > WrapThreshold) {
        int32_t w = v - WrapDistance;
        if ((field[w] & CellKindMask) == KindEmpty) {
            t = w;  // back to the top: no neighbour read, no draw
            goto Move;
        }
        row = NeighbourBelow * MotionColumns;
    }
    row |= MaskRow(field, v);
    // One draw per ordinary move, whatever the table row holds.
    t = v + table[row + NextMotionColumn(a, b)];
    if (t == v)
        return;  // a grain that stays writes nothing, not even its mark
Move:
    // The old cell loses its kind unless it is a wall drawn over the grain.
    // Both cells keep their shade.
    if (kind != KindWall)
        field[v] = (Cell)(field[v] & CellShadeMask);
    field[t] = (Cell)((field[t] & CellShadeMask) | mark);
    *entry = t;
}

// The mark a grain writes into the cell it moves to: odd indexes are group
// 1 (kinds 2, 3), even ones group 2 (kinds 4, 5); colour B when (index & 6)
// is 0, so one grain in four of each group.
static inline uint32_t GroupTwoMark(int i) { return (i & 6) == 0 ? KindSand2B : KindSand2A; }
static inline uint32_t GroupOneMark(int i) { return (i & 6) == 0 ? KindSand1B : KindSand1A; }

// Grains move in list order and each move takes effect at once, so grain i
// sees every move of grains 0 .. i-1 of this same step. Grains go in pairs,
// group 2 (even) then group 1 (odd), so that neither table nor group is
// chosen per grain.
void StepGrains(Cell *field, int32_t *entries, int count,
                const int32_t *table1, const int32_t *table2)
{
    if (count <= 0)
        return;
    uint32_t a = MotionGenerator.a;
    uint32_t b = MotionGenerator.b;
    int i = 0;
    for (; i + 1 < count; i += 2) {
        MoveGrain(field, entries + i, table2, GroupTwoMark(i), a, b);
        MoveGrain(field, entries + i + 1, table1, GroupOneMark(i + 1), a, b);
    }
    if (i < count)
        MoveGrain(field, entries + i, table2, GroupTwoMark(i), a, b);
    MotionGenerator.a = a;
    MotionGenerator.b = b;
}
