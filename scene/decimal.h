// Decimal numbers as the scene script and "bg.pal" write them, and as
// the tools take them on their command lines.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads an optional "+" or "-" and the digits after it from *text and
// moves *text past what it read. Digits accumulate modulo 2^32, which
// keeps the low bits that colours and coordinates use and cannot
// overflow. Returns false, with *value 0, when no digit follows the sign.
bool ReadSignedDecimal(const char **text, int32_t *value);

// Whether text[0..length) is a plain decimal number, as "%u" writes it:
// digits only (no sign, no blank, no leading zero), of at most max. Puts
// the number into *value when it is (value may be null).
bool ReadPlainDecimal(const char *text, size_t length, uint64_t max, uint64_t *value);
