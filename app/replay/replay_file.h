// Reading a replay file: the whole file checked before anything is played
// (see docs/replay-file.md), as strictly as a scene file.
#pragma once
#include <cstddef>
#include <cstdint>

// Where the parts of the loaded replay lie in ReplayBytes. Set by a check
// that passed; loaded is 0 after a refusal. Lives to exit.
struct ReplayFileRecord {
    int loaded;
    size_t length;
    size_t startAt, startLength;
    size_t inputAt, inputLength;
    uint32_t startFrame, endFrame;
    int inputCount;  // inputs besides the end
};
extern ReplayFileRecord ReplayFile;

// The bytes of the last replay read by LoadReplayFile.
extern uint8_t ReplayBytes[];

// Checks bytes as a whole replay: header, checksum, start and every
// input. True with info filled in; false with the reason kept.
bool CheckReplay(const uint8_t *bytes, size_t length, ReplayFileRecord &info);

// Reads and checks the file name into ReplayBytes and ReplayFile. A file
// that does not read or check leaves ReplayFile.loaded 0.
bool LoadReplayFile(const char *name);

// Whether the file begins as a replay does (the drop's choice between a
// scene and a replay).
bool LooksLikeReplay(const char *name);

// Why the last check or load refused, in a few words.
const char *ReplayFailureReason();
