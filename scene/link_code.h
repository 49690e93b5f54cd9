// The code a link carries a file in: the bytes compressed (raw deflate,
// level 9) and written in base64url without padding (see
// docs/replay-link.md). Reading is strict and all or nothing, and never
// makes more bytes than the caller's buffer holds, however small the
// text: a link is input from anyone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    // The longest page address before a link's fragment: what every
    // browser takes in its address bar.
    LinkPageMaxSize = 2000
};

// The most characters the code of n bytes can take: zlib's bound on a
// deflated stream, four characters for every three bytes.
constexpr size_t LinkCodeBound(size_t n)
{
    return ((n + (n >> 12) + (n >> 14) + (n >> 25) + 13) * 4 + 2) / 3;
}

// Writes the code of length bytes to out. False when zlib or the write
// failed.
bool WriteLinkCode(const uint8_t *bytes, size_t length, FILE *out);

// The characters the code of length bytes takes, as WriteLinkCode writes
// it; 0 when zlib failed.
size_t LinkCodeLength(const uint8_t *bytes, size_t length);

// Reads the code text (length characters, nothing around it) into out,
// at most outSize bytes: base64url with no padding, no other character
// and no stray bits in the last one, then a deflated stream that ends
// exactly at the text's end and inflates to at most outSize bytes. Returns
// the bytes made, or 0 with the reason in reason (reasonSize bytes).
size_t ReadLinkCode(const char *text, size_t length, uint8_t *out, size_t outSize, char *reason,
                    size_t reasonSize);

// Whether the first characters of the code text (length characters)
// inflate to the magicLength bytes of magic: what tells a link, even a
// cut or changed one, from a text that never was one, before the strict
// reading names a lesser fault. False for a text too short to hold them.
bool LinkCodeBegins(const char *text, size_t length, const char *magic, size_t magicLength);

// Writes the reason of a refusal into reason (reasonSize bytes; nothing
// when null); returns 0, what a refused reading returns.
__attribute__((format(printf, 3, 4)))
size_t RefuseLink(char *reason, size_t reasonSize, const char *format, ...);

// The reason for a code that ReadLinkCode refused with why and whose start
// LinkCodeBegins refused: no link of kind ("replay", "build"), with why
// when it tells a fault of any text (a bad character, no code, a bomb).
void RefuseJunkCode(const char *why, const char *kind, char *reason, size_t reasonSize);

// The code in a link or fragment (length bytes of text): spaces, tabs and
// line breaks around it are left out and the first '#' begins the
// fragment, which must begin with mark ("#r=", "#b="). False with the
// reason (kind names the link's kind in it: "replay", "build").
bool FindLinkCode(const char *text, size_t length, const char *mark, const char *kind, const char **code,
                  size_t *codeLength, char *reason, size_t reasonSize);
