// The animation's record and its delays: what the recorder and vorl-sim
// read whether or not this build can write GIF files.
#include "paint/field_gif.h"

enum { MsPerCentisecond = 10 };

FieldGifRecord FieldGif;

int GifDelayInRange(long long cs)
{
    if (cs < GifMinDelayCs)
        return GifMinDelayCs;
    return cs > GifMaxDelayCs ? GifMaxDelayCs : (int)cs;
}

int GifDelayOfMs(long long ms)
{
    return GifDelayInRange((ms + MsPerCentisecond / 2) / MsPerCentisecond);
}
