// Opening a picture file (PNG or GIF) for its writer, and closing it once
// the writer is done with it.
#pragma once
#include <cstdio>

// Pictures of the field show each cell as a scale x scale square, as the
// window does at its zoom: 1 to PictureScaleMax.
enum { PictureScaleMax = 8 };

// scale brought within 1 to PictureScaleMax.
int PictureScaleInRange(int scale);

// Opens name for writing a new picture: made when missing, emptied when
// it is a regular file. Anything else (a FIFO, which would block the open,
// a device, a folder) is refused untouched with errno EINVAL, so that a
// failed write never removes it. Null on failure.
FILE *OpenPictureFile(const char *name);

// Flushes and closes file; true when written (the writer's own verdict)
// holds and every byte reached the file. What becomes of a file that is
// not whole is the caller's to decide.
bool ClosePictureFile(FILE *file, bool written);
