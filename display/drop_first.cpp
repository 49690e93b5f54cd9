// The first entry of a dropped list, taken before decoding.
#include "display/drop_first.h"
#include <cstring>

// Copies from the very start of text, so skipped empty and '#' lines are kept, through the first
// line with content; a lone "\r" counts as empty.
int KeepFirstDropEntry(const char *text, int length, char *out, int outSize)
{
    if (!out || outSize <= 0)
        return -1;
    out[0] = 0;
    if (!text || length <= 0)
        return 0;
    int at = 0;
    while (at < length) {
        const char *start = text + at;
        const char *newline = (const char *)memchr(start, '\n', (size_t)(length - at));
        // end is one past the newline, so the copy keeps the line break: "#c\nx\n" copies all 5
        // bytes.
        int end = newline ? (int)(newline - text) + 1 : length;
        int content = end - at - (newline ? 1 : 0);
        if (content > 0 && start[content - 1] == '\r')
            content--;
        bool names = content > 0 && start[0] != '#';
        if (names) {
            // end bytes plus the zero need end + 1 ≤ outSize.
            if (end >= outSize)
                return -1;
            memcpy(out, text, (size_t)end);
            out[end] = 0;
            return end;
        }
        at = end;
    }
    return 0;
}
