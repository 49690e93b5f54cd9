// Reading a replay file: the whole file checked before anything is played
// (see docs/replay-file.md), as strictly as a scene file.
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"

// Where the parts of the loaded replay lie in ReplayBytes. Set by a check
// that passed; loaded is 0 after a refusal. Lives to exit.
struct ReplayFileRecord {
    int loaded;
    size_t length;
    uint32_t flags;   // the header's (ReplayFlagRecipe)
    size_t startAt, startLength;
    size_t inputAt, inputLength;
    uint32_t startFrame, endFrame;
    uint32_t endMs;   // the replay's time at its recorded speeds
    int inputCount;   // inputs besides the end
    int sceneInputs;  // of them, those that carry a scene
};
extern ReplayFileRecord ReplayFile;

// The bytes of the last replay read by LoadReplayFile.
extern uint8_t ReplayBytes[];

// Checks bytes as a whole replay: header, checksum, start and every
// input. True with info filled in; false with the reason kept.
bool CheckReplay(const uint8_t *bytes, size_t length, ReplayFileRecord &info);

// A check going on in pieces, so that the page and the window answer in
// between: its stage, and where it stands. Set by BeginReplayCheck; lives
// to exit.
enum {
    ReplayCheckStart,
    ReplayCheckSteps,
    ReplayCheckInputs,
    ReplayCheckPassed,
    ReplayCheckRefused
};
struct ReplayCheckRecord {
    int stage;
    const uint8_t *bytes;
    size_t length;
    ReplayFileRecord info;
    ByteSource start;
    ReplayStartHead head;
    int step;
    ByteSource inputs;
    ReplayCursor cursor;
};
extern ReplayCheckRecord ReplayCheck;

// Checks the header, the lengths and the checksum of bytes (which must
// stay as they are until the check is over), and stands before the rest.
// False, refused, with the reason kept.
bool BeginReplayCheck(const uint8_t *bytes, size_t length);
// Goes on with the check for about budgetMs; returns its stage, which is
// ReplayCheckPassed (ReplayCheck.info filled in) or ReplayCheckRefused
// (the reason kept) once it is over.
int ContinueReplayCheck(uint32_t budgetMs);

// Reads the file name into ReplayBytes and begins its check.
bool BeginReplayFileCheck(const char *name);

// Reads and checks the file name into ReplayBytes and ReplayFile. A file
// that does not read or check leaves ReplayFile.loaded 0.
bool LoadReplayFile(const char *name);

// Whether the file begins as a replay does (the drop's choice between a
// scene and a replay).
bool LooksLikeReplay(const char *name);

// Why the last check or load refused, in a few words.
const char *ReplayFailureReason();
