// A small lossless packer for scene images and the replay files that carry
// them: a difference filter over 4-byte columns (grain offsets and runs of
// equal cells become runs of small numbers), then literal runs and
// back-references. Written here rather than taken from a library so that
// the window, the page and vorl-sim read and write the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    PackMaxVarintBytes = 5,   // a 32-bit number in 7-bit groups
    PackLiteralMax = 128,     // bytes in one literal run
    PackMatchMin = 4,         // the shortest back-reference
    PackMatchShortMax = 126,  // lengths above this carry an extra number
    PackLiteralCost = 1       // bytes of overhead per literal run
};

// The most bytes packing n bytes can take: one literal header per run.
constexpr size_t PackedSizeBound(size_t n) {
    return n + (n + PackLiteralMax - 1) / PackLiteralMax * PackLiteralCost + 1;
}

// Packs n bytes of in into out (outSize bytes); returns the packed length,
// 0 when it does not fit (never for outSize >= PackedSizeBound(n)).
size_t PackBytes(const uint8_t *in, size_t n, uint8_t *out, size_t outSize);

// Unpacks exactly n bytes into out from exactly inSize packed bytes. False,
// with out's contents undefined, when the input is anything PackBytes
// cannot have written for n bytes (a reference before the start, a run
// past the end, bytes left over, too few bytes).
bool UnpackBytes(const uint8_t *in, size_t inSize, uint8_t *out, size_t n);

// Unsigned LEB128: 7 bits a byte, lowest first. PutVarint returns the
// bytes written (at most PackMaxVarintBytes; 0 when out has no room);
// GetVarint the bytes read, 0 when the number is cut, longer than five
// bytes or above 2^32 - 1.
size_t PutVarint(uint8_t *out, size_t outSize, uint32_t value);
size_t GetVarint(const uint8_t *in, size_t inSize, uint32_t *value);
