// The Field as a PNG picture: each cell a scale x scale square of pixels
// (1 to PictureScaleMax), in the colour its byte shows as
// (Palette.backBufferColors), 8-bit RGB.
#pragma once
#include <cstdio>

// Whether this build writes pictures (PNG and GIF) at all: false in the
// web build, which has no libpng nor giflib.
bool FieldPicturesAvailable();

// Writes the picture to file, which the caller opened for binary writing
// and closes. False when libpng failed; the caller still checks its own
// flush and close. Used by the screenshot command.
bool WriteFieldPng(FILE *file, int scale);
