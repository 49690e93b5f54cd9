// Any bytes as a link's fragment: the mark, then the bytes in base64url,
// so that a fuzzer steers the inflater and the checks behind it directly
// rather than through base64.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Writes mark and the code of size bytes into out (strlen(mark) + size / 3
// * 4 + 4 characters room); returns the characters written.
inline size_t AsLinkFragment(const char *mark, const uint8_t *data, size_t size, char *out)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    size_t used = strlen(mark);
    memcpy(out, mark, used);
    for (size_t i = 0; i < size; i += 3) {
        size_t n = size - i < 3 ? size - i : 3;
        uint32_t group = (uint32_t)data[i] << 16 | (n > 1 ? (uint32_t)data[i + 1] << 8 : 0u)
            | (n > 2 ? data[i + 2] : 0u);
        for (size_t c = 0; c <= n; c++)
            out[used++] = Alphabet[(group >> (6 * (3 - c))) & 0x3F];
    }
    return used;
}
