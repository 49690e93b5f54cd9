// The build link's bytes: magic, version, the scene file's head (its
// settings and colours), the cells XOR a bare new scene's cells, and a
// CRC-32 of them all. The XOR makes every cell the player left as a new
// scene has it a zero. The cells are coded one of two ways, whichever
// makes the shorter link: range-coded (scene/cell_range_code.h), which
// drawn walls take, or as runs (lengths first, then the values), which
// deflate shrinks well where every cell differs, as under a picture.
#include "scene/build_link.h"
#include <cstring>
#include "scene/cell_range_code.h"
#include "scene/checksum.h"
#include "scene/new_scene.h"
#include "sim/grains.h"

enum {
    BuildLinkHeadAt = BuildLinkMagicSize + 1,
    GroupBits = 7,
    GroupMask = 0x7F,
    MoreGroups = 0x80,
    NumberGroupsMax = 3,  // 21 bits: any count of cells
    // How the cells are coded, in the byte before them.
    CellsAsRuns = 0,
    CellsRangeCoded = 1
};

// The link's bytes while one is written or read, and the bare scene's
// cells; only their use inside one call matters.
static uint8_t LinkBytes[BuildLinkBytesMax];
static Cell BareCells[FieldCells];

static void PutUint32(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(value >> (8 * i));
}

static uint32_t GetUint32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// A count as 7-bit groups, the lowest first, each but the last with its
// top bit set.
static size_t PutNumber(uint8_t *p, uint32_t value)
{
    size_t used = 0;
    for (; value > GroupMask; value >>= GroupBits)
        p[used++] = (uint8_t)(value & GroupMask) | MoreGroups;
    p[used++] = (uint8_t)value;
    return used;
}

// The runs of diff (FieldCells bytes) into p: for each run of zeros and
// then of one value (not 0) their two lengths, the last run of zeros
// (maybe empty) reaching the last cell; then each run's value. Returns
// the bytes written.
static size_t PutRuns(const uint8_t *diff, uint8_t *p)
{
    size_t used = 0;
    for (int at = 0;;) {
        int zeros = at;
        while (zeros < FieldCells && diff[zeros] == 0)
            zeros++;
        used += PutNumber(p + used, (uint32_t)(zeros - at));
        if (zeros == FieldCells)
            break;
        int end = zeros;
        while (end < FieldCells && diff[end] == diff[zeros])
            end++;
        used += PutNumber(p + used, (uint32_t)(end - zeros));
        at = end;
        if (at == FieldCells) {
            used += PutNumber(p + used, 0);
            break;
        }
    }
    for (int at = 0; at < FieldCells; at++)
        if (diff[at] && (at == 0 || diff[at - 1] != diff[at]))
            p[used++] = diff[at];
    return used;
}

// The coding's byte, the cells of diff in that coding and the checksum
// into LinkBytes after its first count bytes. Returns the link's bytes,
// or 0 when the range coder's would not fit (longer than any runs).
static size_t PutCellsAndChecksum(const uint8_t *diff, size_t count, uint8_t coding)
{
    LinkBytes[count++] = coding;
    if (coding == CellsAsRuns) {
        count += PutRuns(diff, LinkBytes + count);
    } else {
        size_t coded = PutRangeCodedCells(diff, LinkBytes + count, BuildLinkRunsMax);
        if (coded == 0)
            return 0;
        count += coded;
    }
    PutUint32(LinkBytes + count, Crc32(LinkBytes, count));
    return count + BuildLinkChecksumSize;
}

bool WriteBuildLink(const uint8_t *image, size_t length, const char *address, FILE *out)
{
    size_t head = SceneImageHeadLength(image, length);
    if (head == 0 || length < head + FieldCells)
        return false;
    memcpy(LinkBytes, BUILD_LINK_MAGIC, BuildLinkMagicSize);
    LinkBytes[BuildLinkMagicSize] = BuildLinkVersion;
    memcpy(LinkBytes + BuildLinkHeadAt, image, head);
    static uint8_t diff[FieldCells];
    BareSceneCells(BareCells);
    for (int i = 0; i < FieldCells; i++)
        diff[i] = (uint8_t)(BuiltCell(image[head + i]) ^ BareCells[i]);
    size_t count = BuildLinkHeadAt + head;
    // Whichever of the two codings makes the shorter link: the range
    // coder for drawn shapes, the runs for a picture's shades, which
    // deflate shrinks and the range coder cannot.
    size_t coded = PutCellsAndChecksum(diff, count, CellsRangeCoded);
    size_t codedChars = coded ? LinkCodeLength(LinkBytes, coded) : 0;
    size_t runs = PutCellsAndChecksum(diff, count, CellsAsRuns);
    if (codedChars && codedChars < LinkCodeLength(LinkBytes, runs))
        count = PutCellsAndChecksum(diff, count, CellsRangeCoded);
    else
        count = runs;
    if (address && address[0] && fputs(address, out) == EOF)
        return false;
    return fputs(BUILD_LINK_MARK, out) != EOF && WriteLinkCode(LinkBytes, count, out);
}

bool HasBuildLinkMark(const char *text, size_t length)
{
    for (size_t i = 0; i + BuildLinkMarkSize <= length; i++)
        if (memcmp(text + i, BUILD_LINK_MARK, BuildLinkMarkSize) == 0)
            return true;
    return false;
}

bool IsBuildLink(const char *text, size_t length)
{
    const char *fragment = (const char *)memchr(text, '#', length);
    return fragment && length - (size_t)(fragment - text) >= BuildLinkMarkSize
           && memcmp(fragment, BUILD_LINK_MARK, BuildLinkMarkSize) == 0;
}

// A count from p[*at] on, before end, as PutNumber writes it: false for
// one cut short, written longer than need be, or of more than 21 bits.
static bool GetNumber(const uint8_t *p, size_t end, size_t *at, uint32_t *value)
{
    *value = 0;
    for (int group = 0; group < NumberGroupsMax && *at < end; group++) {
        uint8_t byte = p[(*at)++];
        *value |= (uint32_t)(byte & GroupMask) << (GroupBits * group);
        if (!(byte & MoreGroups))
            return group == 0 || byte != 0;
    }
    return false;
}

// Reads the lengths of the runs from p[*at] on, before end, as PutRuns
// writes them; with fill, each run gets its value from values (checked:
// not 0, and not that of a run it touches before it). False when they
// are not whole or not as PutRuns writes them.
static bool ReadRuns(const uint8_t *p, size_t *at, size_t end, size_t *runs, const uint8_t *values, uint8_t *fill)
{
    uint32_t cell = 0, zeros = 0, length = 0;
    int previous = 0;  // the value of the run that ends where the next may begin
    *runs = 0;
    for (;;) {
        if (!GetNumber(p, end, at, &zeros) || zeros > FieldCells - cell)
            return false;
        cell += zeros;
        if (zeros > 0)
            previous = 0;
        if (cell == FieldCells)
            return true;
        if (!GetNumber(p, end, at, &length) || length == 0 || length > FieldCells - cell)
            return false;
        if (fill) {
            uint8_t value = values[*runs];
            if (value == 0 || value == previous)
                return false;
            memset(fill + cell, value, length);
            previous = value;
        }
        (*runs)++;
        cell += length;
    }
}

// The runs from p[at] to end into diff; 0 with the reason, else 1.
static size_t GetRuns(const uint8_t *p, size_t at, size_t end, uint8_t *diff, char *reason, size_t reasonSize)
{
    size_t runs = 0, lengthsAt = at;
    bool whole = ReadRuns(p, &at, end, &runs, nullptr, nullptr) && end - at == runs;
    if (whole) {
        memset(diff, 0, FieldCells);
        size_t valuesAt = at;
        whole = ReadRuns(p, &lengthsAt, valuesAt, &runs, p + valuesAt, diff);
    }
    if (!whole)
        return RefuseLink(reason, reasonSize, "its runs of cells are broken: it was not written by this system");
    return 1;
}

// Checks the link's bytes (made of them) and makes the scene's image.
static size_t BuildImage(size_t made, uint8_t *image, char *reason, size_t reasonSize)
{
    if (made < BuildLinkHeadAt || memcmp(LinkBytes, BUILD_LINK_MAGIC, BuildLinkMagicSize) != 0)
        return RefuseLink(reason, reasonSize, "no build link: what it holds does not begin with \"%s\"",
                          BUILD_LINK_MAGIC);
    if (LinkBytes[BuildLinkMagicSize] != BuildLinkVersion)
        return RefuseLink(reason, reasonSize, "build link version %d, not %d: made by another version",
                          LinkBytes[BuildLinkMagicSize], (int)BuildLinkVersion);
    size_t head = SceneImageHeadLength(LinkBytes + BuildLinkHeadAt, made - BuildLinkHeadAt);
    size_t least = BuildLinkHeadAt + (head ? head : (size_t)SceneFixedSize) + 2 + BuildLinkChecksumSize;
    if (head == 0 || made < least)
        return RefuseLink(reason, reasonSize, "it holds %zu bytes, fewer than the %zu of the least build", made,
                          least);
    size_t count = made - BuildLinkChecksumSize;
    if (GetUint32(LinkBytes + count) != Crc32(LinkBytes, count))
        return RefuseLink(reason, reasonSize, "its checksum does not match: it was changed");
    // Opening lays out a new scene's grains, so the head must say as many;
    // any other count is told as such rather than as a file cut short.
    int grainCount = SceneImageGrainCount(LinkBytes + BuildLinkHeadAt, head);
    if (grainCount != NewSceneGrainCount)
        return RefuseLink(reason, reasonSize, "the scene in it: grain count %d, not a new scene's %d", grainCount,
                          (int)NewSceneGrainCount);
    static uint8_t diff[FieldCells];
    size_t cellsAt = BuildLinkHeadAt + head + 1;
    int coding = LinkBytes[cellsAt - 1];
    if (coding != CellsAsRuns && coding != CellsRangeCoded)
        return RefuseLink(reason, reasonSize, "its cells are coded in way %d, which this system does not know",
                          coding);
    if (coding == CellsAsRuns && !GetRuns(LinkBytes, cellsAt, count, diff, reason, reasonSize))
        return 0;
    if (coding == CellsRangeCoded && !GetRangeCodedCells(LinkBytes + cellsAt, count - cellsAt, diff))
        return RefuseLink(reason, reasonSize, "its coded cells are broken: it was not written by this system");
    memcpy(image, LinkBytes + BuildLinkHeadAt, head);
    BareSceneCells(BareCells);
    for (int i = 0; i < FieldCells; i++) {
        Cell cell = (Cell)(diff[i] ^ BareCells[i]);
        if (BuiltCell(cell) != cell)
            return RefuseLink(reason, reasonSize, "cell (%d, %d) holds sand: a build link holds no grains",
                              i % FieldWidth, i / FieldWidth);
        image[head + i] = cell;
    }
    static int32_t grains[NewSceneGrainCount];
    grainCount = LayOutGrainsInto(grains);
    uint8_t *list = image + head + FieldCells;
    for (int i = 0; i < grainCount; i++)
        PutUint32(list + SceneGrainBytes * i, (uint32_t)grains[i]);
    size_t length = head + FieldCells + (size_t)SceneGrainBytes * grainCount;
    if (!CheckSceneImage(image, length))
        return RefuseLink(reason, reasonSize, "the scene in it: %s", SceneFailureReason());
    return length;
}

size_t ReadBuildLink(const char *text, size_t length, uint8_t *image, char *reason, size_t reasonSize)
{
    if (length > BuildLinkMaxSize)
        return RefuseLink(reason, reasonSize, "longer than any build link");
    const char *code = nullptr;
    size_t codeLength = 0;
    if (!FindLinkCode(text, length, BUILD_LINK_MARK, "build", &code, &codeLength, reason, reasonSize))
        return 0;
    char why[BuildLinkReasonSize];
    size_t made = ReadLinkCode(code, codeLength, LinkBytes, sizeof LinkBytes, why, sizeof why);
    // A text that was never a link is told as such, not by what is wrong
    // in it as a link.
    if (made == 0 && !LinkCodeBegins(code, codeLength, BUILD_LINK_MAGIC, BuildLinkMagicSize))
        RefuseJunkCode(why, "build", reason, reasonSize);
    else if (made == 0)
        RefuseLink(reason, reasonSize, "%s", why);
    if (made == 0)
        return 0;
    return BuildImage(made, image, reason, reasonSize);
}
