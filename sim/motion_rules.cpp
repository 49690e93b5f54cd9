// The five motion rule texts and their decoding into cell-offset steps.
//
// Each text is a table of 16 rows by 16 letters: the row is the neighbour
// mask of a grain's cell (1 above, 2 left, 4 right, 8 below occupied), the
// column a random value 0-15 from the motion generator. "D" down, "U" up,
// "L" left, "R" right, "X" stay. No letter moves a grain towards an
// occupied neighbour and row 15 is all "X": the step relies on both to
// write a target cell without testing it.
#include "sim/motion_rules.h"
#include "sim/field.h"

// Sand kind 0, "Normal sand".
static const char NormalSandRules[] =
    "DDDDDDDDDDDDDDDD"  //  0: none
    "DDDDDDDDDDDDDDDD"  //  1: above
    "DDDDDDDDDDDDDDDR"  //  2: left
    "DDDDDDDDDDDDDDRR"  //  3: above, left
    "DDDDDDDDDDDDDDDL"  //  4: right
    "DDDDDDDDDDDDDDLL"  //  5: above, right
    "DDDDDDDDDDDDDDDD"  //  6: left, right
    "DDDDDDDDDDDDDDDD"  //  7: above, left, right
    "RRRRRRLLLLLLXXXX"  //  8: below
    "RRRRRRRLLLLLLLXX"  //  9: above, below
    "RRRRRRRRRRRRRRUU"  // 10: left, below
    "RRRRRRRRRRRRRRRR"  // 11: above, left, below
    "LLLLLLLLLLLLLLUU"  // 12: right, below
    "LLLLLLLLLLLLLLLL"  // 13: above, right, below
    "XXXXXXXXXXXUUUUU"  // 14: left, right, below
    "XXXXXXXXXXXXXXXX"; // 15: above, left, right, below

// Sand kind 1, "Heavy sand".
static const char HeavySandRules[] =
    "DDDDDDDDDDDDDDDD"  //  0: none
    "DDDDDDDDDDDDDDDD"  //  1: above
    "DDDDDDDDDDDDDRRR"  //  2: left
    "DDDDDDDDDDDDRRRR"  //  3: above, left
    "DDDDDDDDDDDDDLLL"  //  4: right
    "DDDDDDDDDDDDLLLL"  //  5: above, right
    "DDDDDDDDDDDDDDDD"  //  6: left, right
    "DDDDDDDDDDDDDDDD"  //  7: above, left, right
    "RLXXXXXXXXXXXXXX"  //  8: below
    "RRRRRRLLLLLLXXXX"  //  9: above, below
    "RXXXXXXXXXXXXXXX"  // 10: left, below
    "RRRRRRRRRRRRXXXX"  // 11: above, left, below
    "LXXXXXXXXXXXXXXX"  // 12: right, below
    "LLLLLLLLLLLLXXXX"  // 13: above, right, below
    "XXXXXXXXXXXXXXXX"  // 14: left, right, below
    "XXXXXXXXXXXXXXXX"; // 15: above, left, right, below

// Sand kind 2, "Dusty sand".
static const char DustySandRules[] =
    "DDDDDDDDDURRRLLL"  //  0: none
    "DDDDDDDDDDRRRLLL"  //  1: above
    "DDDDDDDDDDRRRRRR"  //  2: left
    "DDDDDDDDDDRRRRRR"  //  3: above, left
    "DDDDDDDDDDLLLLLL"  //  4: right
    "DDDDDDDDDDLLLLLL"  //  5: above, right
    "DDDDDDDDDDDDDDDD"  //  6: left, right
    "DDDDDDDDDDDDDDDD"  //  7: above, left, right
    "RRRRRRLLLLLLUXXX"  //  8: below
    "RRRRRRRLLLLLLLXX"  //  9: above, below
    "RRRRRRRRRRRRRRUX"  // 10: left, below
    "RRRRRRRRRRRRRRRX"  // 11: above, left, below
    "LLLLLLLLLLLLLLUX"  // 12: right, below
    "LLLLLLLLLLLLLLLX"  // 13: above, right, below
    "XXXXXXXXXXXXUUUU"  // 14: left, right, below
    "XXXXXXXXXXXXXXXX"; // 15: above, left, right, below

// Sand kind 3, "Boiling sand".
static const char BoilingSandRules[] =
    "DDDDDDDDDDDDDDDD"  //  0: none
    "DDDDDDDDDDDDDDDD"  //  1: above
    "DDDDDDDDDDDDDRRR"  //  2: left
    "DDDDDDDDDDDDRRRR"  //  3: above, left
    "DDDDDDDDDDDDDLLL"  //  4: right
    "DDDDDDDDDDDDLLLL"  //  5: above, right
    "DDDDDDDDDDDDDDDD"  //  6: left, right
    "DDDDDDDDDDDDDDDD"  //  7: above, left, right
    "RRRRRRLLLLLLXXXX"  //  8: below
    "RRRRRRRLLLLLLLXX"  //  9: above, below
    "RRRRRRRRRRRRUUUU"  // 10: left, below
    "RRRRRRRRRRRRRRRR"  // 11: above, left, below
    "LLLLLLLLLLLLUUUU"  // 12: right, below
    "LLLLLLLLLLLLLLLL"  // 13: above, right, below
    "UUUUUUUUUUUUUUUU"  // 14: left, right, below
    "XXXXXXXXXXXXXXXX"; // 15: above, left, right, below

// Sand kind 4, "Magical sand".
static const char MagicalSandRules[] =
    "DDDDDDDDDDDDDDDD"  //  0: none
    "DDDDDDDDDDDDRRLL"  //  1: above
    "DDDDDDDDDDDDDRRR"  //  2: left
    "XXXXXXXXXXXXXXXD"  //  3: above, left
    "DDDDDDDDDDDDDLLL"  //  4: right
    "XXXXXXXXXXXXXXXD"  //  5: above, right
    "XXXXXXXXXXXXXXXU"  //  6: left, right
    "XXXXXXXXXXXXXXXD"  //  7: above, left, right
    "RRRRRRLLLLLLXXXX"  //  8: below
    "RRRRRRRLLLLLLLXX"  //  9: above, below
    "XXXXXXXXXXXRRRRR"  // 10: left, below
    "XXXXXXXXXXXXXXXR"  // 11: above, left, below
    "XXXXXXXXXXXLLLLL"  // 12: right, below
    "LXXXXXXXXXXXXXXX"  // 13: above, right, below
    "XXXXXXXXXXXXXXXX"  // 14: left, right, below
    "XXXXXXXXXXXXXXXX"; // 15: above, left, right, below
const char *const MotionRuleTexts[SandKindCount] = {
    NormalSandRules, HeavySandRules, DustySandRules, BoilingSandRules, MagicalSandRules
};

int32_t MotionRules[SandKindCount][MotionTableSize];

void DecodeMotionTable(const char *ruleText, int32_t *destination)
{
    for (int i = 0; i < MotionTableSize; i++) {
        int32_t step = 0;
        switch (ruleText[i]) {
        case 'D': step = FieldWidth; break;
        case 'U': step = -FieldWidth; break;
        case 'L': step = -1; break;
        case 'R': step = 1; break;
        default: break;  // "X" and any other byte: stay
        }
        destination[i] = step;
    }
}

void BuildMotionRules()
{
    for (int kind = 0; kind < SandKindCount; kind++)
        DecodeMotionTable(MotionRuleTexts[kind], MotionRules[kind]);
}
