// The grains: a plain list of cell offsets, and the step that moves them.
#pragma once
#include <cstdint>
#include "sim/field.h"

enum {
    ParticleCapacity = 16800,
    NewSceneGrainCount = 16366,
    WrapThreshold = 134400,  // an offset above this (row 400, column 1 on) wraps
    WrapDistance = 134064    // 399 rows: from row 400 to row 1
};

struct ParticleListRecord {
    int32_t entries[ParticleCapacity];  // cell offsets, in fixed grain order
    int16_t count;                      // grains are entries 0 .. count - 1
};

// Replaced whole by LayOutGrains (a new scene) and by LoadScene; changed
// entry by entry by StepGrains; saved by SaveScene. Lives from start-up to
// exit; an index never changes and decides the grain's group and colour.
extern ParticleListRecord ParticleList;

// The motion generator: an additive generator owned by the step. Starts at
// a = 257, b = 1023 and is changed only by draws: never reseeded, saved or
// loaded, and it survives new scenes, loaded scenes and sand-kind changes.
struct MotionGeneratorRecord {
    uint32_t a;
    uint32_t b;
};
extern MotionGeneratorRecord MotionGenerator;

// Puts the generator back into its start state (vorl-sim, tests).
void ResetMotionGenerator();

// One draw: a += b, b += a; the column is bits 16-19 of the new a.
int DrawMotionColumn();

// Fills the list with the 16,366 grains of a new scene; writes no cell.
void LayOutGrains();
// The same offsets into entries (NewSceneGrainCount of them), for a scene
// built in memory; returns their count. Changes no global record.
int LayOutGrainsInto(int32_t *entries);

// Moves every grain once, in list order. table1 serves odd indexes
// (group 1), table2 even ones (group 2). A count of 0 or less does nothing.
void StepGrains(Cell *field, int32_t *entries, int count,
                const int32_t *table1, const int32_t *table2);
