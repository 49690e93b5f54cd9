// The build link's bytes: magic, version, the scene file's head (its
// settings and colours), the cells XOR a bare new scene's cells, and a
// CRC-32 of them all. The XOR makes every cell the player left as a new
// scene has it a zero byte, which deflate all but drops.
#include "scene/build_link.h"
#include <cstring>
#include "scene/checksum.h"
#include "scene/new_scene.h"
#include "sim/grains.h"

enum { BuildLinkHeadAt = BuildLinkMagicSize + 1 };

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

bool WriteBuildLink(const uint8_t *image, size_t length, const char *address, FILE *out)
{
    size_t head = SceneImageHeadLength(image, length);
    if (head == 0 || length < head + FieldCells)
        return false;
    memcpy(LinkBytes, BUILD_LINK_MAGIC, BuildLinkMagicSize);
    LinkBytes[BuildLinkMagicSize] = BuildLinkVersion;
    memcpy(LinkBytes + BuildLinkHeadAt, image, head);
    uint8_t *cells = LinkBytes + BuildLinkHeadAt + head;
    BareSceneCells(BareCells);
    for (int i = 0; i < FieldCells; i++)
        cells[i] = (uint8_t)(BuiltCell(image[head + i]) ^ BareCells[i]);
    size_t count = BuildLinkHeadAt + head + FieldCells;
    PutUint32(LinkBytes + count, Crc32(LinkBytes, count));
    count += BuildLinkChecksumSize;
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
    size_t needed = BuildLinkHeadAt + head + FieldCells + BuildLinkChecksumSize;
    if (head == 0 || made != needed)
        return RefuseLink(reason, reasonSize, "it holds %zu bytes, not the %zu of a scene's build", made,
                      head ? needed : (size_t)BuildLinkHeadAt + SceneFixedSize);
    size_t count = needed - BuildLinkChecksumSize;
    if (GetUint32(LinkBytes + count) != Crc32(LinkBytes, count))
        return RefuseLink(reason, reasonSize, "its checksum does not match: it was changed");
    memcpy(image, LinkBytes + BuildLinkHeadAt, head);
    const uint8_t *cells = LinkBytes + BuildLinkHeadAt + head;
    BareSceneCells(BareCells);
    for (int i = 0; i < FieldCells; i++) {
        Cell cell = (Cell)(cells[i] ^ BareCells[i]);
        if (BuiltCell(cell) != cell)
            return RefuseLink(reason, reasonSize, "cell (%d, %d) holds sand: a build link holds no grains",
                          i % FieldWidth, i / FieldWidth);
        image[head + i] = cell;
    }
    static int32_t grains[NewSceneGrainCount];
    int grainCount = LayOutGrainsInto(grains);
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
