#include <gtest/gtest.h>
#include "sim/random.h"

// The source must give the same numbers for a seed on every machine: the
// gate schedule's tests and vorl-sim's runs depend on it.
TEST(Random, SeedGivesAFixedSequence)
{
    SeedRandom(1);
    const int expected[] = { 41, 18467, 6334, 26500, 19169 };
    for (int e : expected)
        EXPECT_EQ(NextRandom(), e);
    SeedRandom(1);
    EXPECT_EQ(NextRandom(), 41);
}

TEST(Random, StaysWithinRange)
{
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 100000; i++) {
        int r = NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomMax);
    }
}
