// The code a link carries a file in: the bytes compressed (raw deflate,
// level 9) and written in base64url without padding (see
// docs/replay-link.md). Reading is strict and all or nothing, and never
// makes more bytes than the caller's buffer holds, however small the
// text: a link is input from anyone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The most characters the code of n bytes can take: zlib's bound on a
// deflated stream, four characters for every three bytes.
constexpr size_t LinkCodeBound(size_t n)
{
    return ((n + (n >> 12) + (n >> 14) + (n >> 25) + 13) * 4 + 2) / 3;
}

// Writes the code of length bytes to out. False when zlib or the write
// failed.
bool WriteLinkCode(const uint8_t *bytes, size_t length, FILE *out);

// Reads the code text (length characters, nothing around it) into out,
// at most outSize bytes: base64url with no padding, no other character
// and no stray bits in the last one, then a deflated stream that ends
// exactly at the text's end and inflates to at most outSize bytes. Returns
// the bytes made, or 0 with the reason in reason (reasonSize bytes).
size_t ReadLinkCode(const char *text, size_t length, uint8_t *out, size_t outSize, char *reason,
                    size_t reasonSize);
