#include "scene/decimal.h"

bool ReadSignedDecimal(const char **text, int32_t *value)
{
    const char *p = *text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    bool digits = *p >= '0' && *p <= '9';
    uint32_t magnitude = 0;
    while (*p >= '0' && *p <= '9')
        magnitude = magnitude * 10 + (uint32_t)(*p++ - '0');
    *text = p;
    *value = (int32_t)(negative ? 0u - magnitude : magnitude);
    return digits;
}
