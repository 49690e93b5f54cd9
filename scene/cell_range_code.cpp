// The coder keeps its guesses as 15-bit chances of a zero bit, moved a
// 32nd of the way towards each bit coded: fine enough that the empty
// cells, nearly all of a field, cost next to nothing. Its bytes are
// carried as a 32-bit range whose top byte is written once it can no
// longer change.
#include "scene/cell_range_code.h"
#include <cstring>
#include "sim/field.h"

enum {
    ChanceBits = 15,
    ChanceOne = 1 << ChanceBits,
    ChanceShift = 5,
    RangeTop = 1 << 24,
    NeighbourGuesses = 16,  // left, above left, above, above right
    ValueGuesses = 256,     // a bit tree over the value's eight bits
    CodeStartBytes = 5      // the range's first byte (always 0) and four more
};

// The guesses, fresh for each coding; only their use inside one call
// matters.
static struct {
    uint16_t filled[NeighbourGuesses];
    uint16_t sameValue;
    uint16_t value[ValueGuesses];
} Guess;

static void FreshGuesses()
{
    uint16_t *all = (uint16_t *)&Guess;
    for (size_t i = 0; i < sizeof Guess / sizeof *all; i++)
        all[i] = ChanceOne / 2;
}

static void Learn(uint16_t *chance, int bit)
{
    if (bit)
        *chance -= *chance >> ChanceShift;
    else
        *chance += (ChanceOne - *chance) >> ChanceShift;
}

// Which of the cell's neighbours already coded (outside the field: zero)
// are not zero.
static int Neighbours(const uint8_t *cells, int at)
{
    int x = at % FieldWidth, y = at / FieldWidth;
    int left = x > 0 && cells[at - 1];
    int aboveLeft = y > 0 && x > 0 && cells[at - FieldWidth - 1];
    int above = y > 0 && cells[at - FieldWidth];
    int aboveRight = y > 0 && x + 1 < FieldWidth && cells[at - FieldWidth + 1];
    return left | aboveLeft << 1 | above << 2 | aboveRight << 3;
}

// The writing side: while it fits, every byte goes to out.
static struct {
    uint64_t low;
    uint32_t range;
    uint8_t cache;
    uint64_t pending;  // the cache and the 0xFF bytes after it, not yet written
    uint8_t *out;
    size_t used, size;
    bool full;
} Put;

static void PutByte(uint8_t byte)
{
    if (Put.used < Put.size)
        Put.out[Put.used++] = byte;
    else
        Put.full = true;
}

static void ShiftLow()
{
    if ((uint32_t)Put.low < 0xFF000000u || (Put.low >> 32) != 0) {
        uint8_t carry = (uint8_t)(Put.low >> 32), byte = Put.cache;
        for (; Put.pending > 0; Put.pending--) {
            PutByte((uint8_t)(byte + carry));
            byte = 0xFF;
        }
        Put.cache = (uint8_t)(Put.low >> 24);
    }
    Put.pending++;
    Put.low = (Put.low & 0x00FFFFFFu) << 8;
}

static void PutBit(uint16_t *chance, int bit)
{
    uint32_t bound = (Put.range >> ChanceBits) * *chance;
    if (bit) {
        Put.low += bound;
        Put.range -= bound;
    } else {
        Put.range = bound;
    }
    Learn(chance, bit);
    while (Put.range < RangeTop) {
        Put.range <<= 8;
        ShiftLow();
    }
}

size_t PutRangeCodedCells(const uint8_t *cells, uint8_t *out, size_t outSize)
{
    Put = {0, 0xFFFFFFFFu, 0, 1, out, 0, outSize, false};
    FreshGuesses();
    int last = 0;
    for (int at = 0; at < FieldCells && !Put.full; at++) {
        int cell = cells[at];
        PutBit(&Guess.filled[Neighbours(cells, at)], cell != 0);
        if (cell == 0)
            continue;
        PutBit(&Guess.sameValue, cell == last);
        for (int bit = 7, node = 1; cell != last && bit >= 0; bit--) {
            int b = (cell >> bit) & 1;
            PutBit(&Guess.value[node], b);
            node = node * 2 + b;
        }
        last = cell;
    }
    for (int i = 0; i < CodeStartBytes; i++)
        ShiftLow();
    return Put.full ? 0 : Put.used;
}

// The reading side: past the code's end it reads zeros, which the
// coding again then tells from the code.
static struct {
    const uint8_t *code;
    size_t length, at;
    uint32_t range, value;
} Get;

static uint8_t GetByte()
{
    return Get.at < Get.length ? Get.code[Get.at++] : (Get.at++, 0);
}

static int GetBit(uint16_t *chance)
{
    uint32_t bound = (Get.range >> ChanceBits) * *chance;
    int bit = Get.value >= bound;
    if (bit) {
        Get.value -= bound;
        Get.range -= bound;
    } else {
        Get.range = bound;
    }
    Learn(chance, bit);
    while (Get.range < RangeTop) {
        Get.range <<= 8;
        Get.value = Get.value << 8 | GetByte();
    }
    return bit;
}

// The coding again, to compare: a code is taken only as it is written.
static uint8_t Again[3 * FieldCells];

bool GetRangeCodedCells(const uint8_t *code, size_t length, uint8_t *cells)
{
    if (length < CodeStartBytes || length > sizeof Again)
        return false;
    Get = {code, length, 0, 0xFFFFFFFFu, 0};
    for (int i = 0; i < CodeStartBytes; i++)
        Get.value = Get.value << 8 | GetByte();
    FreshGuesses();
    int last = 0;
    for (int at = 0; at < FieldCells; at++) {
        cells[at] = 0;
        if (!GetBit(&Guess.filled[Neighbours(cells, at)]))
            continue;
        int cell = last;
        if (!GetBit(&Guess.sameValue)) {
            int node = 1;
            for (int bit = 0; bit < 8; bit++)
                node = node * 2 + GetBit(&Guess.value[node]);
            cell = node - ValueGuesses;
        }
        // A value of zero here, or the last one again, is never written;
        // the comparison below refuses it.
        cells[at] = (uint8_t)(cell ? cell : 1);
        last = cell;
    }
    return Get.at <= length + CodeStartBytes
           && PutRangeCodedCells(cells, Again, sizeof Again) == length && memcmp(Again, code, length) == 0;
}
