// Deflate and base64url for links, streamed through small buffers so
// that neither side ever holds the compressed bytes whole.
#include "scene/link_code.h"
#include <climits>
#include <cstring>
#include <zlib.h>

enum {
    RawDeflateBits = -15,  // a window of 32 KiB, no zlib header nor trailer
    DeflateLevel = 9,
    DeflateMemLevel = 8,
    ChunkBytes = 3 * 1024,  // a whole number of base64 groups
    SextetBits = 6,
    SextetMask = 0x3F,
    GroupChars = 4,
    GroupBytes = 3
};

static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The value of a base64url character, -1 for any other.
static int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

// Writes count bytes as base64url (with no out, only counts them into
// *chars); count is a multiple of three except for the stream's last call.
static bool WriteBase64(const uint8_t *bytes, size_t count, FILE *out, size_t *chars)
{
    char text[ChunkBytes / GroupBytes * GroupChars];
    size_t used = 0;
    for (size_t i = 0; i < count; i += GroupBytes) {
        size_t n = count - i < GroupBytes ? count - i : (size_t)GroupBytes;
        uint32_t group = (uint32_t)bytes[i] << 16;
        if (n > 1)
            group |= (uint32_t)bytes[i + 1] << 8;
        if (n > 2)
            group |= bytes[i + 2];
        for (size_t c = 0; c <= n; c++)
            text[used++] = Alphabet[(group >> (SextetBits * (3 - c))) & SextetMask];
    }
    *chars += used;
    return !out || fwrite(text, 1, used, out) == used;
}

// The code of length bytes to out, or with no out only its length, in
// *chars.
static bool CodeLink(const uint8_t *bytes, size_t length, FILE *out, size_t *chars)
{
    *chars = 0;
    if (length > UINT_MAX)
        return false;
    z_stream stream = {};
    if (deflateInit2(&stream, DeflateLevel, Z_DEFLATED, RawDeflateBits, DeflateMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    stream.next_in = (Bytef *)bytes;
    stream.avail_in = (uInt)length;
    uint8_t chunk[ChunkBytes];
    size_t carried = 0;  // bytes of the last chunk that did not make a whole group
    int status = Z_OK;
    bool written = true;
    while (status == Z_OK && written) {
        stream.next_out = chunk + carried;
        stream.avail_out = (uInt)(sizeof chunk - carried);
        status = deflate(&stream, Z_FINISH);
        size_t ready = sizeof chunk - stream.avail_out;
        size_t whole = status == Z_STREAM_END ? ready : ready - ready % GroupBytes;
        written = WriteBase64(chunk, whole, out, chars);
        carried = ready - whole;
        for (size_t i = 0; i < carried; i++)
            chunk[i] = chunk[whole + i];
    }
    deflateEnd(&stream);
    return written && status == Z_STREAM_END;
}

bool WriteLinkCode(const uint8_t *bytes, size_t length, FILE *out)
{
    size_t chars = 0;
    return CodeLink(bytes, length, out, &chars);
}

size_t LinkCodeLength(const uint8_t *bytes, size_t length)
{
    size_t chars = 0;
    return CodeLink(bytes, length, nullptr, &chars) ? chars : 0;
}

// The text is checked whole before anything is inflated, so that a bad
// character is named rather than found as damaged data.
static size_t CheckBase64(const char *text, size_t length, char *reason, size_t reasonSize)
{
    if (length == 0)
        return RefuseLink(reason, reasonSize, "it holds no code");
    for (size_t i = 0; i < length; i++)
        if (SextetOf(text[i]) < 0) {
            unsigned char c = (unsigned char)text[i];
            if (c > ' ' && c < 0x7F)
                return RefuseLink(reason, reasonSize, "character %zu ('%c') is not base64url", i + 1, c);
            return RefuseLink(reason, reasonSize, "character %zu (byte %#x) is not base64url", i + 1, c);
        }
    size_t tail = length % GroupChars;
    if (tail == 1)
        return RefuseLink(reason, reasonSize, "its length (%zu) is no base64url length: it was cut", length);
    // The bits of the last character that make no byte are 0 in the one
    // way of writing those bytes.
    int last = SextetOf(text[length - 1]);
    if ((tail == 2 && (last & 0x0F)) || (tail == 3 && (last & 0x03)))
        return RefuseLink(reason, reasonSize, "its last character has stray bits: it was changed or cut");
    return length / GroupChars * GroupBytes + (tail ? tail - 1 : 0);
}

// Decodes up to ChunkBytes bytes from *at on (text checked); returns them.
static size_t DecodeChunk(const char *text, size_t length, size_t *at, uint8_t *chunk)
{
    size_t made = 0;
    while (*at < length && made + GroupBytes <= ChunkBytes) {
        size_t n = length - *at < GroupChars ? length - *at : (size_t)GroupChars;
        uint32_t group = 0;
        for (size_t c = 0; c < GroupChars; c++)
            group = group << SextetBits | (c < n ? (uint32_t)SextetOf(text[*at + c]) : 0u);
        for (size_t b = 0; b + 1 < n; b++)
            chunk[made++] = (uint8_t)(group >> (8 * (2 - b)));
        *at += n;
    }
    return made;
}

size_t ReadLinkCode(const char *text, size_t length, uint8_t *out, size_t outSize, char *reason,
                    size_t reasonSize)
{
    if (CheckBase64(text, length, reason, reasonSize) == 0)
        return 0;
    if (outSize == 0 || outSize > UINT_MAX)
        return RefuseLink(reason, reasonSize, "no room for what it holds");
    z_stream stream = {};
    if (inflateInit2(&stream, RawDeflateBits) != Z_OK)
        return RefuseLink(reason, reasonSize, "the decompressor could not start");
    stream.next_out = out;
    stream.avail_out = (uInt)outSize;
    // Once out is full, one byte more goes here: a stream that makes it
    // holds more than out can take.
    uint8_t beyond;
    bool full = false, ended = false;
    uint8_t chunk[ChunkBytes];
    size_t at = 0;
    const char *refusal = nullptr;
    bool tooLarge = false;
    // Inflating goes on after the last input, until it can make no more:
    // the inflater may still hold the end of a long match.
    while (!refusal) {
        if (stream.avail_in == 0 && at < length) {
            stream.next_in = chunk;
            stream.avail_in = (uInt)DecodeChunk(text, length, &at, chunk);
        }
        if (ended) {
            if (stream.avail_in > 0)
                refusal = "bytes follow the end of its compressed data";
            break;
        }
        int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            ended = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            refusal = "its compressed data is damaged";
        if (stream.avail_out == 0 && full && !refusal) {
            tooLarge = true;
            refusal = "too large";
        }
        if (stream.avail_out == 0 && !full && !ended) {
            full = true;
            stream.next_out = &beyond;
            stream.avail_out = 1;
        }
        // No progress possible and nothing left to give it: cut short.
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && at >= length)
            break;
    }
    size_t made = full ? outSize : outSize - stream.avail_out;
    inflateEnd(&stream);
    if (tooLarge)
        return RefuseLink(reason, reasonSize, "it unpacks to more than %zu bytes", outSize);
    if (refusal)
        return RefuseLink(reason, reasonSize, "%s", refusal);
    if (!ended)
        return RefuseLink(reason, reasonSize, "its compressed data stops short: the link was cut");
    if (made == 0)
        return RefuseLink(reason, reasonSize, "it holds nothing");
    return made;
}

bool LinkCodeBegins(const char *text, size_t length, const char *magic, size_t magicLength)
{
    // Enough groups for a stream's first block header and the magic, even
    // with a header of many codes; a magic longer than made is never seen.
    enum { LookChars = 1024, LookBytes = LookChars / GroupChars * GroupBytes };
    uint8_t made[64];
    if (magicLength == 0 || magicLength > sizeof made)
        return false;
    size_t valid = 0;
    while (valid < length && valid < LookChars && SextetOf(text[valid]) >= 0)
        valid++;
    valid -= valid % GroupChars;
    uint8_t start[LookBytes];
    size_t at = 0;
    size_t count = DecodeChunk(text, valid, &at, start);
    z_stream stream = {};
    if (inflateInit2(&stream, RawDeflateBits) != Z_OK)
        return false;
    stream.next_in = start;
    stream.avail_in = (uInt)count;
    stream.next_out = made;
    stream.avail_out = (uInt)magicLength;
    inflate(&stream, Z_NO_FLUSH);
    size_t got = magicLength - stream.avail_out;
    inflateEnd(&stream);
    return got == magicLength && memcmp(made, magic, magicLength) == 0;
}
