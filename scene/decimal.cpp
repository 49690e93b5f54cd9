/*
 * Parses decimals: one reader moves a pointer past an optional sign and its digits, wrapping
 * modulo 2^32; the other checks a counted span against a ceiling.
 */
#include "scene/decimal.h"

bool ReadSignedDecimal(const char **text, int32_t *value)
{
    const char *p = *text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    // A lone sign gives false, but *text still moves past it.
    bool digits = *p >= '0' && *p <= '9';
    uint32_t magnitude = 0;
    while (*p >= '0' && *p <= '9')
        magnitude = magnitude * 10 + (uint32_t)(*p++ - '0');
    *text = p;
    *value = (int32_t)(negative ? 0u - magnitude : magnitude);
    return digits;
}

bool ReadPlainDecimal(const char *text, size_t length, uint64_t max, uint64_t *value)
{
    // No 64-bit number has more than 20 digits.
    if (length == 0 || length > 20 || (text[0] == '0' && length > 1))
        return false;
    uint64_t number = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        unsigned digit = (unsigned)(text[i] - '0');
        // Testing digit > max first keeps max - digit from wrapping; with max 255, the digits 25
        // then 6 fail, since (255-6)/10 = 24.
        if (digit > max || number > (max - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    if (value)
        *value = number;
    return true;
}
