// The link reader on any text, and on any bytes as the compressed data of
// a link: it must refuse or accept without reading or writing out of
// bounds and without unpacking past the largest replay; an accepted link
// holds a checked replay whose own link reads back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_fragment.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_link.h"

enum { FuzzTextMax = 1 << 16 };

static char Fragment[ReplayLinkMarkSize + FuzzTextMax / 3 * 4 + 4];

static void LoadAndCheck(const char *text, size_t length)
{
    if (!LoadReplayLink(text, length)) {
        if (ReplayFile.loaded || !ReplayLinkFailureReason()[0])
            abort();
        return;
    }
    if (!ReplayFile.loaded || ReplayFile.length > ReplayFileMaxBytes)
        abort();
    char *link = nullptr;
    size_t linkLength = 0;
    FILE *out = open_memstream(&link, &linkLength);
    size_t length0 = ReplayFile.length;
    static uint8_t first[ReplayFileMaxBytes];
    memcpy(first, ReplayBytes, length0);
    bool written = WriteReplayLink(first, length0, nullptr, out);
    fclose(out);
    if (!written || !LoadReplayLink(link, linkLength) || ReplayFile.length != length0
        || memcmp(first, ReplayBytes, length0) != 0)
        abort();
    free(link);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > FuzzTextMax)
        return 0;
    EnterFuzzFolder();
    LoadAndCheck((const char *)data, size);
    LoadAndCheck(Fragment, AsLinkFragment(REPLAY_LINK_MARK, data, size, Fragment));
    LeaveFuzzFolder();
    return 0;
}
