// Links where zlib is not there (a web build without the libraries of
// web/): every link is refused with the reason, so that vorl-sim and the
// window say so instead of guessing. Linked instead of link_code.cpp.
#include <cerrno>
#include <cstdio>
#include "scene/link_code.h"

bool WriteLinkCode(const uint8_t *, size_t, FILE *)
{
    errno = ENOSYS;
    return false;
}

size_t LinkCodeLength(const uint8_t *, size_t)
{
    errno = ENOSYS;
    return 0;
}

size_t ReadLinkCode(const char *, size_t, uint8_t *, size_t, char *reason, size_t reasonSize)
{
    if (reason && reasonSize > 0)
        snprintf(reason, reasonSize, "this build reads no links: it has no zlib");
    return 0;
}

bool LinkCodeBegins(const char *, size_t, const char *, size_t)
{
    return true;  // the reading refuses it with the reason: no zlib
}
