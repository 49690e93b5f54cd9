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


int GifDelayFollowing(long long playedMs, long long delaysCs)
{
    return GifDelayInRange((playedMs + MsPerCentisecond / 2) / MsPerCentisecond - delaysCs);
}

bool AddFieldGifPictureForMs(const uint8_t *cells, const ColorValue *colors, long long ms)
{
    long long playedMs = FieldGif.playedMs + ms;
    int delayCs = GifDelayFollowing(playedMs, FieldGif.delaysCs);
    if (!AddFieldGifPicture(cells, colors, delayCs))
        return false;
    FieldGif.playedMs = playedMs;
    FieldGif.delaysCs += delayCs;
    return true;
}
