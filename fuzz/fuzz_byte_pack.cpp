// The unpacker on any bytes, into an output of exactly the length asked
// for on the heap, so that the sanitizer sees a read or write even one
// byte outside it; and the packer's round trip on the same bytes.
#include <cstdlib>
#include <cstring>
#include "scene/byte_pack.h"

enum { FuzzMaxOutput = 1 << 16 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes: the length to unpack to; the rest is packed.
    size_t n = (size_t)data[0] | (size_t)data[1] << 8;
    uint8_t *out = (uint8_t *)malloc(n ? n : 1);
    UnpackBytes(data + 2, size - 2, out, n);
    free(out);

    size_t length = size - 2 < FuzzMaxOutput ? size - 2 : FuzzMaxOutput;
    size_t bound = PackedSizeBound(length);
    uint8_t *packed = (uint8_t *)malloc(bound);
    uint8_t *back = (uint8_t *)malloc(length ? length : 1);
    size_t packedLength = PackBytes(data + 2, length, packed, bound);
    if (length > 0 && (packedLength == 0 || !UnpackBytes(packed, packedLength, back, length)
                       || memcmp(back, data + 2, length) != 0))
        abort();
    free(packed);
    free(back);
    return 0;
}
