// The pseudo-random source of the gate schedule: integers 0-32767 from a
// seed. Start-up seeds it from the clock; tests and vorl-sim seed it
// themselves. It is not the motion generator of the step.
#pragma once

enum { RandomMax = 32767 };

void SeedRandom(unsigned seed);
int NextRandom();  // 0 .. RandomMax

// The generator's state: SeedRandom(RandomStateNow()) later gives the
// numbers that would have come next (a replay starts from it).
unsigned RandomStateNow();
