// Animated GIF pictures of the Field: each cell a scale x scale square of
// pixels, each cell byte its own colour index, so a picture uses the 256 colours of the back
// buffer's colour table exactly. After the first, each picture stores only
// the rectangle whose shown colours changed, with the unchanged pixels
// transparent. Used by the recording command and by vorl-sim --gif.
#pragma once
#include <cstdint>
#include <cstdio>
#include "paint/palette.h"

enum {
    GifMinDelayCs = 2,     // browsers show shorter delays as 10
    GifMaxDelayCs = 65535  // the largest the file can hold
};

// A delay of cs hundredths of a second brought within GifMinDelayCs to
// GifMaxDelayCs.
int GifDelayInRange(long long cs);

// The animation being written; one at a time. Zero at start; filled by
// BeginFieldGif, cleared by EndFieldGif; lives to exit.
struct FieldGifRecord {
    int open;         // between BeginFieldGif and EndFieldGif
    int failed;       // a write failed: later pictures are not written
    int pictures;     // pictures written
    int scale;        // pixels per cell, across and down
    uint64_t bytes;   // bytes written to the file so far
    long long playedMs;  // the time its pictures stand for, by AddFieldGifPictureForMs
    long long delaysCs;  // the sum of the delays written for that time
};
extern FieldGifRecord FieldGif;

// Starts an animation into file (opened for binary writing; the caller
// closes it after EndFieldGif), each cell scale x scale pixels (1 to
// PictureScaleMax). False when giflib cannot start.
bool BeginFieldGif(FILE *file, int scale);

// The most bytes one picture can add to an animation at scale: every
// pixel changed, LZW at its worst, and the picture's own colour table.
uint64_t FieldGifPictureMaxBytes(int scale);

// Adds one picture of the cells (FieldCells bytes in Field order) in the
// colours (256 colour values) to be shown for delayCs hundredths of a
// second (brought into range by GifDelayInRange). The first picture's
// colours become the file's colour table; a picture in other colours
// carries its own. False when a write failed, now or before.
bool AddFieldGifPicture(const uint8_t *cells, const ColorValue *colors, int delayCs);

// Adds one picture that stands for ms milliseconds of play. Its delay
// brings the delays' running total to the played time, to the nearest
// hundredth: 36 ms a picture alternate 4 and 3 hundredths (3.6 on average)
// rather than drift 11% slow at 4 each. False as AddFieldGifPicture.
bool AddFieldGifPictureForMs(const uint8_t *cells, const ColorValue *colors, long long ms);

// The delay that brings delaysCs, the delays so far, to playedMs, the time
// played to the end of this picture: hundredths, rounded, in range.
int GifDelayFollowing(long long playedMs, long long delaysCs);

// Completes the file (its trailer). True when every write succeeded.
bool EndFieldGif();
