// The link reader on any text, and on any bytes as the compressed data of
// a link: it must refuse or accept without reading or writing out of
// bounds and without unpacking past the largest replay; an accepted link
// holds a checked replay whose own link reads back to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_link.h"

enum { FuzzTextMax = 1 << 16 };

static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The bytes as a fragment, so that the fuzzer steers the inflater and
// the replay check directly rather than through base64.
static char Fragment[ReplayLinkMarkSize + FuzzTextMax / 3 * 4 + 4];

static size_t AsFragment(const uint8_t *data, size_t size)
{
    memcpy(Fragment, REPLAY_LINK_MARK, ReplayLinkMarkSize);
    size_t used = ReplayLinkMarkSize;
    for (size_t i = 0; i < size; i += 3) {
        size_t n = size - i < 3 ? size - i : 3;
        uint32_t group = (uint32_t)data[i] << 16 | (n > 1 ? (uint32_t)data[i + 1] << 8 : 0u)
            | (n > 2 ? data[i + 2] : 0u);
        for (size_t c = 0; c <= n; c++)
            Fragment[used++] = Alphabet[(group >> (6 * (3 - c))) & 0x3F];
    }
    return used;
}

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
    LoadAndCheck(Fragment, AsFragment(data, size));
    LeaveFuzzFolder();
    return 0;
}
