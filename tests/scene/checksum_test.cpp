// The replay's checksum is the CRC-32 of zip and PNG: pinned to the
// standard check values, and to zlib's own, so that a file another
// program writes or checks agrees with ours.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <vector>
#include "scene/checksum.h"

namespace {

const uint8_t *Bytes(const char *text) { return (const uint8_t *)text; }

TEST(Checksum, GivesTheStandardCheckValues)
{
    const struct { const char *text; uint32_t crc; } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Crc32(Bytes(c.text), strlen(c.text)), c.crc) << '"' << c.text << '"';
}

// Bytes of every value, in runs of any length, agree with zlib, whole and
// chained in two parts.
TEST(Checksum, AgreesWithZlibWholeAndChained)
{
    std::vector<uint8_t> bytes(4099);
    uint32_t state = 12345;
    for (uint8_t &b : bytes) {
        state = state * 1103515245u + 12345u;
        b = (uint8_t)(state >> 16);
    }
    for (size_t length : {1u, 2u, 3u, 255u, 256u, 1000u, 4099u}) {
        uint32_t expected = (uint32_t)crc32(0L, bytes.data(), (uInt)length);
        EXPECT_EQ(Crc32(bytes.data(), length), expected) << length;
        size_t half = length / 2;
        EXPECT_EQ(Crc32(bytes.data() + half, length - half, Crc32(bytes.data(), half)), expected) << length;
    }
}

}  // namespace
