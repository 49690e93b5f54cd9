// The gate schedule's random source: a linear congruential generator,
// x := x * 214013 + 2531011 (mod 2^32), giving bits 16-30 of the new x as
// an integer 0-32767. It is written out here rather than taken from the C
// library so that a seed gives the same numbers on every machine and every
// library, which the tests and vorl-sim rely on.
#include "sim/random.h"
#include <cstdint>

enum : uint32_t {
    RandomMultiplier = 214013u,
    RandomIncrement = 2531011u,
    RandomShift = 16,
    RandomStartState = 1  // the state before any SeedRandom
};

// Seeded by SeedRandom (start-up with the clock; tests and vorl-sim with
// their own seeds); changed only by NextRandom. Not part of a scene.
static uint32_t RandomState = RandomStartState;

void SeedRandom(unsigned seed)
{
    RandomState = (uint32_t)seed;
}

int NextRandom()
{
    RandomState = RandomState * RandomMultiplier + RandomIncrement;
    return (int)((RandomState >> RandomShift) & RandomMax);
}

unsigned RandomStateNow()
{
    return RandomState;
}
