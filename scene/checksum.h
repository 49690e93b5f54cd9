// CRC-32 (the polynomial of zip and PNG) over a byte range: the replay
// file's last four bytes, so that a damaged file is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>

// previous chains ranges: Crc32(b, m, Crc32(a, n)) is the CRC of a then b.
uint32_t Crc32(const uint8_t *data, size_t length, uint32_t previous = 0);
