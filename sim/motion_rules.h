// How grains move: one table of 16 x 16 letters per sand kind, decoded once
// into cell-offset steps so that a move costs one read and one addition.
#pragma once
#include <cstdint>

enum {
    SandKindCount = 5,
    MotionTableSize = 256  // neighbour mask x 16 + random column
};

enum SandKind {
    SandNormal = 0,
    SandHeavy = 1,
    SandDusty = 2,
    SandBoiling = 3,
    SandMagical = 4
};

// Neighbour mask bits of a grain's cell.
enum {
    NeighbourAbove = 1,
    NeighbourLeft = 2,
    NeighbourRight = 4,
    NeighbourBelow = 8
};

// The five rule texts, 256 letters each, in sand-kind order.
extern const char *const MotionRuleTexts[SandKindCount];

// Decoded tables, one per sand kind. Built once by BuildMotionRules at
// start-up (AppMain, vorl-sim); never changed afterwards; live to exit.
extern int32_t MotionRules[SandKindCount][MotionTableSize];

// Writes 256 steps: "D" +336, "U" -336, "L" -1, "R" +1, any other byte 0.
void DecodeMotionTable(const char *ruleText, int32_t *destination);

// Decodes all five texts into MotionRules, kind 0 first.
void BuildMotionRules();
