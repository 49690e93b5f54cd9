// Decimal numbers as the scene script and "bg.pal" write them.
#pragma once
#include <cstdint>

// Reads an optional "+" or "-" and the digits after it from *text and
// moves *text past what it read. Digits accumulate modulo 2^32, which
// keeps the low bits that colours and coordinates use and cannot
// overflow. Returns false, with *value 0, when no digit follows the sign.
bool ReadSignedDecimal(const char **text, int32_t *value);
