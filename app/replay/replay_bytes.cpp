// The replay's byte sink and source.
#include "app/replay/replay_bytes.h"
#include <cstring>
#include "scene/byte_pack.h"
#include "scene/scene_file.h"

// One packed image while it is written; nothing survives a call.
static uint8_t PackScratch[PackedSizeBound(SceneImageMaxSize)];

// Writing `size - used` rather than `used + length` keeps the check from overflowing. Once the
// sink is full, every later write is dropped even if it would fit, so the bytes never have a gap.
// For example, with size 10 and used 8, a 3-byte write sets full and a 1-byte write after it is
// dropped too.
void PutBytes(ByteSink &sink, const uint8_t *bytes, size_t length)
{
    if (sink.full || length > sink.size - sink.used) {
        sink.full = true;
        return;
    }
    memcpy(sink.data + sink.used, bytes, length);
    sink.used += length;
}

// Writes the low count bytes, lowest first: 0x1234 with count 2 gives 0x34, 0x12. Higher bits are
// dropped.
static void PutLittle(ByteSink &sink, uint32_t value, int count)
{
    uint8_t bytes[4];
    for (int i = 0; i < count; i++)
        bytes[i] = (uint8_t)(value >> (8 * i));
    PutBytes(sink, bytes, (size_t)count);
}

void PutU8(ByteSink &sink, uint32_t value) { PutLittle(sink, value, 1); }
void PutU16(ByteSink &sink, uint32_t value) { PutLittle(sink, value, 2); }
void PutU32(ByteSink &sink, uint32_t value) { PutLittle(sink, value, 4); }

// The varint is built in a local buffer and then passed through PutBytes, so the sink's bound
// applies to it as to any write.
void PutNumber(ByteSink &sink, uint32_t value)
{
    uint8_t bytes[PackMaxVarintBytes];
    PutBytes(sink, bytes, PutVarint(bytes, sizeof bytes, value));
}

// The unpacked length is written first, so a reader can refuse a too-long block before it unpacks
// anything. A 0 from PackBytes marks the sink full, and the caller's one check at the end sees it.
void PutPackedBytes(ByteSink &sink, const uint8_t *bytes, size_t length)
{
    PutNumber(sink, (uint32_t)length);
    if (length == 0)
        return;
    size_t packed = PackBytes(bytes, length, PackScratch, sizeof PackScratch);
    if (packed == 0) {
        sink.full = true;
        return;
    }
    PutNumber(sink, (uint32_t)packed);
    PutBytes(sink, PackScratch, packed);
}

void PutPackedImage(ByteSink &sink, const uint8_t *image, size_t length)
{
    // A scene image is never empty.
    if (length == 0) {
        sink.full = true;
        return;
    }
    PutPackedBytes(sink, image, length);
}

// Hands out a pointer into the source and moves past it. A read that does not fit leaves used
// where it was and returns null.
static const uint8_t *Take(ByteSource &source, size_t length)
{
    if (source.bad || length > source.size - source.used) {
        source.bad = true;
        return nullptr;
    }
    const uint8_t *bytes = source.data + source.used;
    source.used += length;
    return bytes;
}

// When Take fails, bytes is null and the value stays 0.
static uint32_t GetLittle(ByteSource &source, int count)
{
    const uint8_t *bytes = Take(source, (size_t)count);
    uint32_t value = 0;
    for (int i = 0; bytes && i < count; i++)
        value |= (uint32_t)bytes[i] << (8 * i);
    return value;
}

uint32_t GetU8(ByteSource &source) { return GetLittle(source, 1); }
uint32_t GetU16(ByteSource &source) { return GetLittle(source, 2); }
uint32_t GetU32(ByteSource &source) { return GetLittle(source, 4); }

uint32_t GetNumber(ByteSource &source)
{
    uint32_t value = 0;
    if (source.bad)
        return 0;
    size_t used = GetVarint(source.data + source.used, source.size - source.used, &value);
    if (used == 0) {
        source.bad = true;
        return 0;
    }
    source.used += used;
    return value;
}

// The length is checked against max before anything is unpacked. The packed length needs no bound
// of its own because Take limits it to the bytes left. A length of 0 returns 0 with the source
// still good.
size_t GetPackedBytes(ByteSource &source, uint8_t *out, size_t max)
{
    uint32_t length = GetNumber(source);
    if (source.bad || length > max) {
        source.bad = true;
        return 0;
    }
    if (length == 0)
        return 0;
    uint32_t packed = GetNumber(source);
    const uint8_t *bytes = Take(source, packed);
    if (!bytes || !UnpackBytes(bytes, packed, out, length)) {
        source.bad = true;
        return 0;
    }
    return length;
}

// An empty image is refused here, as PutPackedImage refuses to write one, and a non-empty one must
// pass CheckSceneImage.
size_t GetPackedImage(ByteSource &source, uint8_t *image)
{
    size_t length = GetPackedBytes(source, image, SceneImageMaxSize);
    if (!source.bad && (length == 0 || !CheckSceneImage(image, length)))
        source.bad = true;
    return source.bad ? 0 : length;
}
