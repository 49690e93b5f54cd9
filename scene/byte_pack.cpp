// The packer: a stride-4 difference filter, then greedy matching through a
// hash of the next four bytes. Token bytes: 0-127 a literal run of 1-128
// bytes; 128-254 a reference of 4-130 bytes; 255 a reference of 131 bytes
// or more, its extra length a varint; every reference then names its
// distance back as a varint.
#include "scene/byte_pack.h"
#include <cstring>

enum {
    FilterStride = 4,
    HashBits = 16,
    HashSize = 1 << HashBits,
    TokenMatch = 128,       // first token byte of a reference
    TokenLongMatch = 255,   // a reference whose length follows
    LongMatchMin = PackMatchMin + PackMatchShortMax + 1
};

// Positions by hash while one PackBytes runs; nothing survives a call.
static int32_t HashHeads[HashSize];

size_t PutVarint(uint8_t *out, size_t outSize, uint32_t value)
{
    size_t used = 0;
    do {
        if (used >= outSize)
            return 0;
        uint8_t byte = (uint8_t)(value & 0x7F);
        value >>= 7;
        out[used++] = (uint8_t)(byte | (value ? 0x80 : 0));
    } while (value);
    return used;
}

size_t GetVarint(const uint8_t *in, size_t inSize, uint32_t *value)
{
    uint32_t result = 0;
    for (size_t i = 0; i < PackMaxVarintBytes; i++) {
        if (i >= inSize)
            return 0;
        uint8_t byte = in[i];
        // The fifth byte holds bits 28-31: anything above is too large.
        if (i == PackMaxVarintBytes - 1 && byte > 0x0F)
            return 0;
        result |= (uint32_t)(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            // A longer form of a shorter number is refused, so that each
            // number has one spelling.
            if (i > 0 && byte == 0)
                return 0;
            *value = result;
            return i + 1;
        }
    }
    return 0;
}

static uint8_t Filtered(const uint8_t *in, size_t i)
{
    return i < FilterStride ? in[i] : (uint8_t)(in[i] - in[i - FilterStride]);
}

static uint32_t HashAt(const uint8_t *f)
{
    uint32_t word = (uint32_t)f[0] | (uint32_t)f[1] << 8 | (uint32_t)f[2] << 16 | (uint32_t)f[3] << 24;
    return (word * 2654435761u) >> (32 - HashBits);
}

// The filtered bytes while one PackBytes runs.
enum { FilterBufferSize = 1 << 18 };  // above the largest scene image
static uint8_t FilterBuffer[FilterBufferSize];

struct PackOut {
    uint8_t *out;
    size_t size, used;
    bool full;
};

static void PutByte(PackOut &o, uint8_t byte)
{
    if (o.used >= o.size) {
        o.full = true;
        return;
    }
    o.out[o.used++] = byte;
}

static void PutPackedNumber(PackOut &o, uint32_t value)
{
    size_t written = PutVarint(o.out + o.used, o.size - o.used, value);
    if (written == 0)
        o.full = true;
    o.used += written;
}

static void FlushLiterals(PackOut &o, const uint8_t *f, size_t start, size_t end)
{
    while (start < end && !o.full) {
        size_t run = end - start < (size_t)PackLiteralMax ? end - start : (size_t)PackLiteralMax;
        PutByte(o, (uint8_t)(run - 1));
        for (size_t i = 0; i < run; i++)
            PutByte(o, f[start + i]);
        start += run;
    }
}

size_t PackBytes(const uint8_t *in, size_t n, uint8_t *out, size_t outSize)
{
    if (n > FilterBufferSize)
        return 0;
    uint8_t *f = FilterBuffer;
    for (size_t i = 0; i < n; i++)
        f[i] = Filtered(in, i);
    for (int i = 0; i < HashSize; i++)
        HashHeads[i] = -1;
    PackOut o = {out, outSize, 0, false};
    size_t literalStart = 0, i = 0;
    while (i + PackMatchMin <= n && !o.full) {
        uint32_t h = HashAt(f + i);
        int32_t candidate = HashHeads[h];
        HashHeads[h] = (int32_t)i;
        size_t length = 0;
        if (candidate >= 0)
            while (i + length < n && f[candidate + length] == f[i + length])
                length++;
        if (length < PackMatchMin) {
            i++;
            continue;
        }
        FlushLiterals(o, f, literalStart, i);
        if (length < LongMatchMin) {
            PutByte(o, (uint8_t)(TokenMatch + length - PackMatchMin));
        } else {
            PutByte(o, TokenLongMatch);
            PutPackedNumber(o, (uint32_t)(length - LongMatchMin));
        }
        PutPackedNumber(o, (uint32_t)(i - (size_t)candidate));
        // The positions inside the reference stay unhashed, except the
        // last few, so that the next run of the same bytes finds one.
        size_t end = i + length;
        for (size_t k = end > i + 8 ? end - 8 : i + 1; k + PackMatchMin <= n && k < end; k++)
            HashHeads[HashAt(f + k)] = (int32_t)k;
        i = end;
        literalStart = i;
    }
    FlushLiterals(o, f, literalStart, n);
    return o.full ? 0 : o.used;
}

bool UnpackBytes(const uint8_t *in, size_t inSize, uint8_t *out, size_t n)
{
    size_t at = 0, made = 0;
    while (at < inSize) {
        uint8_t token = in[at++];
        if (token < TokenMatch) {
            size_t run = (size_t)token + 1;
            if (run > inSize - at || run > n - made)
                return false;
            memcpy(out + made, in + at, run);
            at += run;
            made += run;
            continue;
        }
        size_t length = (size_t)token - TokenMatch + PackMatchMin;
        uint32_t value = 0, distance = 0;
        size_t used;
        if (token == TokenLongMatch) {
            used = GetVarint(in + at, inSize - at, &value);
            if (used == 0)
                return false;
            at += used;
            length = (size_t)value + LongMatchMin;
        }
        used = GetVarint(in + at, inSize - at, &distance);
        if (used == 0 || distance == 0 || distance > made || length > n - made)
            return false;
        at += used;
        // Byte by byte: a reference may overlap what it makes.
        for (size_t k = 0; k < length; k++, made++)
            out[made] = out[made - distance];
    }
    if (made != n)
        return false;
    for (size_t i = FilterStride; i < n; i++)
        out[i] = (uint8_t)(out[i] + out[i - FilterStride]);
    return true;
}
