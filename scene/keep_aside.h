// Keeping a scene file that did not load, under a name that says why.
#pragma once
#include <cstddef>

// Renames name to name + ".damaged", or ".damaged-2", ".damaged-3", ...
// when that is taken: an earlier kept file is never overwritten. Returns
// true with the new name in kept (keptSize bytes); false with a short
// reason in reason (reasonSize bytes) when name could not be moved.
bool KeepFileAside(const char *name, char *kept, size_t keptSize, char *reason, size_t reasonSize);
