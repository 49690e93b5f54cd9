// A name for a scene file that no file has yet, so that a scene that
// comes from elsewhere (a replay, a link) never goes over one.
#pragma once
#include <cstddef>

// STEM.vorl, or STEM-2.vorl, STEM-3.vorl, ... up to the thousandth (the
// first stemLength characters of stem) into name (size bytes). False when
// every one is taken or the name does not fit.
bool ChooseFreeSceneName(const char *stem, size_t stemLength, char *name, size_t size);
