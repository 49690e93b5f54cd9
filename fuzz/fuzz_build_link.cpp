// The build link reader on any text, and on any bytes as the compressed
// data of a link: it must refuse or accept without reading or writing out
// of bounds and without unpacking past the largest build; an accepted
// link holds a scene that loads, whose own link reads back to the same
// image.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_fragment.h"
#include "scene/build_link.h"
#include "scene/scene_file.h"

enum { FuzzTextMax = 1 << 16 };

static char Fragment[BuildLinkMarkSize + FuzzTextMax / 3 * 4 + 4];
static uint8_t Image[SceneImageMaxSize], Again[SceneImageMaxSize];

static void ReadAndCheck(const char *text, size_t length)
{
    char reason[BuildLinkReasonSize] = "";
    size_t made = ReadBuildLink(text, length, Image, reason, sizeof reason);
    if (made == 0) {
        if (!reason[0])
            abort();
        return;
    }
    if (made > SceneImageMaxSize || !CheckSceneImage(Image, made))
        abort();
    char *link = nullptr;
    size_t linkLength = 0;
    FILE *out = open_memstream(&link, &linkLength);
    bool written = WriteBuildLink(Image, made, nullptr, out);
    fclose(out);
    if (!written || ReadBuildLink(link, linkLength, Again, reason, sizeof reason) != made
        || memcmp(Image, Again, made) != 0)
        abort();
    free(link);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > FuzzTextMax)
        return 0;
    EnterFuzzFolder();
    ReadAndCheck((const char *)data, size);
    ReadAndCheck(Fragment, AsLinkFragment(BUILD_LINK_MARK, data, size, Fragment));
    LeaveFuzzFolder();
    return 0;
}
