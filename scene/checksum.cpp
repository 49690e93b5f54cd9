// Bitwise CRC-32: a replay is checked once when it is read, so the table
// a faster form needs would buy nothing.
#include "scene/checksum.h"

enum : uint32_t { CrcPolynomial = 0xEDB88320u };

uint32_t Crc32(const uint8_t *data, size_t length, uint32_t previous)
{
    uint32_t crc = ~previous;
    for (size_t i = 0; i < length; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (CrcPolynomial & (0u - (crc & 1u)));
    }
    return ~crc;
}
