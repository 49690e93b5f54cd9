// vorl-sim's picture writer where libpng is not available: --png is
// refused while the options are read, so nothing runs for nothing.
#include "tools/vorl_sim_png.h"

bool PngAvailable()
{
    return false;
}

bool WritePng(const char *)
{
    return false;
}
