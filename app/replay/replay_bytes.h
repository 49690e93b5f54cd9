// Writing and reading the replay's bytes: little-endian numbers, varints
// and packed scene images, every write and read checked against its end.
#pragma once
#include <cstddef>
#include <cstdint>

// A buffer being filled; full once a write did not fit (later writes are
// ignored, so a caller checks once at the end).
struct ByteSink {
    uint8_t *data;
    size_t size;
    size_t used;
    bool full;
};

void PutU8(ByteSink &sink, uint32_t value);
void PutU16(ByteSink &sink, uint32_t value);
void PutU32(ByteSink &sink, uint32_t value);
void PutNumber(ByteSink &sink, uint32_t value);  // a varint
void PutBytes(ByteSink &sink, const uint8_t *bytes, size_t length);
// A scene image packed: its length, the packed length, the packed bytes.
void PutPackedImage(ByteSink &sink, const uint8_t *image, size_t length);
// Any bytes packed the same way; no length is 0 with nothing after it.
void PutPackedBytes(ByteSink &sink, const uint8_t *bytes, size_t length);

// Bytes being read; bad once a read went past the end or found a number
// it refuses (reads after that give 0).
struct ByteSource {
    const uint8_t *data;
    size_t size;
    size_t used;
    bool bad;
};

uint32_t GetU8(ByteSource &source);
uint32_t GetU16(ByteSource &source);
uint32_t GetU32(ByteSource &source);
uint32_t GetNumber(ByteSource &source);
// A packed image unpacked into image (SceneImageMaxSize bytes): its
// length, 0 (and the source bad) when it does not unpack or is no scene.
size_t GetPackedImage(ByteSource &source, uint8_t *image);
// Bytes written by PutPackedBytes, at most max of them, unpacked into out
// (max bytes): their length, 0 (and the source bad) when they do not
// unpack or are longer.
size_t GetPackedBytes(ByteSource &source, uint8_t *out, size_t max);
