// The fragment of a link, found the same way for every kind of link: the
// part of reading that needs no zlib.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "scene/link_code.h"

static bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t RefuseLink(char *reason, size_t reasonSize, const char *format, ...)
{
    if (reason && reasonSize > 0) {
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(reason, reasonSize, format, arguments);
        va_end(arguments);
    }
    return 0;
}

void RefuseJunkCode(const char *why, const char *kind, char *reason, size_t reasonSize)
{
    if (!reason || reasonSize == 0)
        return;
    // A bad character, no code and a bomb are faults of any text; stray
    // bits, a damaged or cut stream would blame a link that never was.
    bool told = strstr(why, "is not base64url") || strstr(why, "no code") || strstr(why, "unpacks to more than");
    if (told)
        snprintf(reason, reasonSize, "no %s link: %s", kind, why);
    else
        snprintf(reason, reasonSize, "no %s link: its code holds no %s", kind, kind);
}

bool FindLinkCode(const char *text, size_t length, const char *mark, const char *kind, const char **code,
                  size_t *codeLength, char *reason, size_t reasonSize)
{
    while (length > 0 && IsSpace(text[0])) {
        text++;
        length--;
    }
    while (length > 0 && IsSpace(text[length - 1]))
        length--;
    size_t markSize = strlen(mark);
    // The first '#' begins a link's fragment, as in any address.
    const char *fragment = (const char *)memchr(text, '#', length);
    size_t rest = fragment ? length - (size_t)(fragment - text) : 0;
    bool marked = fragment && rest >= markSize && memcmp(fragment, mark, markSize) == 0;
    if (!marked) {
        if (reason && reasonSize > 0 && !fragment)
            snprintf(reason, reasonSize, "no %s link (no \"%s\" in it)", kind, mark);
        else if (reason && reasonSize > 0)
            snprintf(reason, reasonSize, "no %s link: its fragment does not begin with \"%s\"", kind, mark);
        return false;
    }
    *code = fragment + markSize;
    *codeLength = rest - markSize;
    return true;
}
