// The field's pictures where libpng and giflib are not there (the web
// build): every write is refused, so the commands and vorl-sim say so
// instead of writing nothing in silence. Linked instead of png_file.cpp,
// field_png.cpp and field_gif.cpp.
#include <cerrno>
#include "paint/field_gif.h"
#include "paint/field_png.h"
#include "paint/png_file.h"

bool FieldPicturesAvailable()
{
    return false;
}

bool WritePng(FILE *, int, int, int, PngRowFiller)
{
    errno = ENOSYS;
    return false;
}

bool WritePngFile(const char *, int, int, int, PngRowFiller)
{
    errno = ENOSYS;
    return false;
}

bool WriteFieldPng(FILE *, int)
{
    errno = ENOSYS;
    return false;
}

bool BeginFieldGif(FILE *, int)
{
    FieldGif = FieldGifRecord();
    return false;
}

uint64_t FieldGifPictureMaxBytes(int)
{
    return 0;
}

bool AddFieldGifPicture(const uint8_t *, const ColorValue *, int)
{
    return false;
}

bool EndFieldGif()
{
    FieldGif = FieldGifRecord();
    return false;
}
