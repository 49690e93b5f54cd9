// The headless backend: no display; see display/headless.h.
#include "display/headless.h"
#include "display/platform.h"
