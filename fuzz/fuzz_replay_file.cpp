// The replay check on any bytes: it must refuse or accept without reading
// or writing out of bounds, and an accepted replay must be safe to play.
// The checksum is made right first, so that the fuzzer reaches the checks
// behind it instead of stopping at a mismatch.
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "app/start/app_main.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_player.h"
#include "app/commands/undo.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/settings.h"

enum { FuzzFrames = 3, FuzzInputs = 64 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > ReplayFileMaxBytes)
        return 0;
    EnterFuzzFolder();
    memcpy(ReplayBytes, data, size);
    if (size >= ReplayChecksumSize) {
        uint32_t crc = Crc32(ReplayBytes, size - ReplayChecksumSize);
        for (int i = 0; i < ReplayChecksumSize; i++)
            ReplayBytes[size - ReplayChecksumSize + (size_t)i] = (uint8_t)(crc >> (8 * i));
    }
    if (CheckReplay(ReplayBytes, size, ReplayFile)) {
        ResetMessages();
        RegisterHandlers();
        ResetSettings();
        ResetUndoHistory();
        BeginReplay();
        int inputs = 0;
        for (int frame = 0; frame < FuzzFrames && !ReplayFinished(); frame++) {
            inputs += PlayReplayInputs(FuzzInputs);
            if (inputs >= FuzzInputs)
                break;
            if (!ReplayInputsDue())
                RunReplayFrame();
        }
        EndReplay();
    }
    LeaveFuzzFolder();
    return 0;
}
