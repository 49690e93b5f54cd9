// The replay file's check: nothing is trusted before it passed whole.
#include "app/replay/replay_file.h"
#include "app/replay/replay_recipe.h"
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/regular_file.h"

enum { ReplayReasonSize = 320 };

// ReplayCheck points into ReplayBytes while a check runs, so these bytes must not change until the
// check has passed or been refused.
ReplayFileRecord ReplayFile;
uint8_t ReplayBytes[ReplayFileMaxBytes];
// Empty until a read or check refuses. Reasons longer than the buffer are cut by vsnprintf.
static char ReplayReason[ReplayReasonSize];
// A scene inside the inputs while it is checked.
static uint8_t CheckImage[SceneImageMaxSize];

const char *ReplayFailureReason()
{
    return ReplayReason;
}

// Always returns false, so a check can write `return Refuse(...)`. The format attribute lets the
// compiler check the arguments against the format.
__attribute__((format(printf, 1, 2)))
static bool Refuse(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(ReplayReason, sizeof ReplayReason, format, arguments);
    va_end(arguments);
    return false;
}

// The one check in progress. BeginReplayCheck resets it, and CheckPiece carries it forward one
// piece at a time.
ReplayCheckRecord ReplayCheck;

// The header, the lengths and the checksum: what is checked at once.
static bool CheckWhole(const uint8_t *bytes, size_t length, ReplayFileRecord &info)
{
    // The cheap checks come first and the checksum over the whole file comes last. Each refusal
    // names the first fault found.
    if (length < ReplayMagicSize || memcmp(bytes, REPLAY_MAGIC, ReplayMagicSize) != 0)
        return Refuse("not a replay file (no \"%s\" at its start)", REPLAY_MAGIC);
    if (length < ReplayHeaderSize + ReplayChecksumSize)
        return Refuse("file ends inside its header (%zu bytes)", length);
    // After the magic, the header holds the version and the flags as 16-bit little-endian numbers,
    // then the start's length and the inputs' length as 32-bit ones.
    ByteSource header = {bytes + ReplayMagicSize, ReplayHeaderSize - ReplayMagicSize, 0, false};
    uint32_t version = GetU16(header);
    uint32_t flags = GetU16(header);
    uint32_t startLength = GetU32(header);
    uint32_t inputLength = GetU32(header);
    if (version < ReplayVersion)
        return Refuse("replay version %u, from an older Vorl: not played", version);
    if (version != ReplayVersion)
        return Refuse("replay version %u, not %d", version, ReplayVersion);
    if (flags & ~(uint32_t)ReplayFlagsKnown)
        return Refuse("unknown flags %#x", flags & ~(uint32_t)ReplayFlagsKnown);
    // Both parts are bounded before they are added, so needed cannot overflow.
    if (startLength > ReplayStartMaxBytes || inputLength > ReplayInputMaxBytes)
        return Refuse("parts of %u and %u bytes, above %d and %d", startLength, inputLength,
                      ReplayStartMaxBytes, ReplayInputMaxBytes);
    size_t needed = (size_t)ReplayHeaderSize + startLength + inputLength + ReplayChecksumSize;
    // The length must be exact. A file one byte longer than header, start, inputs and checksum
    // together is refused.
    if (length != needed)
        return Refuse("%zu bytes where the header says %zu", length, needed);
    // The last four bytes hold the CRC of everything before them, little-endian.
    ByteSource sum = {bytes + length - ReplayChecksumSize, ReplayChecksumSize, 0, false};
    if (GetU32(sum) != Crc32(bytes, length - ReplayChecksumSize))
        return Refuse("checksum does not match: the file is damaged");
    // info is filled only once everything has passed. The start follows the header at once, and
    // the inputs follow the start.
    info.flags = flags;
    info.startAt = ReplayHeaderSize;
    info.startLength = startLength;
    info.inputAt = info.startAt + startLength;
    info.inputLength = inputLength;
    return true;
}

bool BeginReplayCheck(const uint8_t *bytes, size_t length)
{
    ReplayReason[0] = 0;
    ReplayCheck = ReplayCheckRecord();
    StartRecipeSteps();
    ReplayCheck.bytes = bytes;
    ReplayCheck.length = length;
    // Set to refused before the whole-file checks, so a file they refuse leaves a finished check
    // rather than one that is still running.
    ReplayCheck.stage = ReplayCheckRefused;
    if (!CheckWhole(bytes, length, ReplayCheck.info))
        return false;
    ReplayCheck.start = ByteSource{bytes + ReplayCheck.info.startAt, ReplayCheck.info.startLength, 0, false};
    ReplayCheck.stage = ReplayCheckStart;
    return true;
}

// One input checked; false when the check is over (passed or refused).
static bool CheckOneInput()
{
    // The numbers in the reasons count from 1: a damage found before any input passed is reported
    // as input 1.
    ReplayCheckRecord &c = ReplayCheck;
    ReplayInput input;
    if (!GetReplayInput(c.inputs, c.cursor, input, CheckImage))
        return Refuse("input %d is damaged", c.info.inputCount + 1);
    if (input.kind == InputClear || input.kind == InputSceneOpened) {
        if (++c.info.sceneInputs > ReplaySceneInputsMax)
            return Refuse("more than %d inputs that carry a scene", ReplaySceneInputsMax);
    }
    // The subtraction is unsigned. With startFrame 100, an input at frame 99 gives 0xFFFFFFFF and
    // is refused as too many frames.
    if (input.frame - c.info.startFrame > (uint32_t)ReplayFramesMax)
        return Refuse("more than %d frames", ReplayFramesMax);
    if (input.kind != InputEnd) {
        c.info.inputCount++;
        return true;
    }
    // The end must be the last byte of the inputs, and it is the only input that ends the check
    // with a pass.
    if (c.inputs.used != c.inputs.size)
        return Refuse("%zu bytes after the end of the inputs", c.inputs.size - c.inputs.used);
    // Computed in 64 bits so the product cannot overflow. For 10 frames, the end's time may be at
    // most 10 times ReplayFrameMsMax.
    if ((uint64_t)input.ms > (uint64_t)(input.frame - c.info.startFrame) * ReplayFrameMsMax)
        return Refuse("a time of %u ms for %u frames", input.ms, input.frame - c.info.startFrame);
    c.info.endFrame = input.frame;
    c.info.endMs = input.ms;
    c.info.length = c.length;
    c.info.loaded = 1;
    c.stage = ReplayCheckPassed;
    // Returns false on a pass as on a refusal, since both end the loop. The stage tells them
    // apart.
    return false;
}

// One piece of the check: the start's head and scene, one of its undo
// steps, or up to InputsPerPiece inputs (a scene ends the piece).
enum { InputsPerPiece = 512 };

// Each call does one bounded piece of work and moves the stage on: from the start's head, to its
// steps one per call, to the inputs, and then to passed or refused.
static void CheckPiece()
{
    ReplayCheckRecord &c = ReplayCheck;
    switch (c.stage) {
    case ReplayCheckStart:
        if (!ReadReplayStartHead(c.start, c.info.flags, false, c.head)) {
            c.stage = ReplayCheckRefused;
            const char *fault = ReplayStartFault();
            Refuse("its start is damaged%s%s", fault[0] ? ": " : "", fault);
            return;
        }
        c.info.startFrame = c.head.frame;
        c.step = 0;
        c.stage = ReplayCheckSteps;
        return;
    case ReplayCheckSteps:
        if (c.step < ReplayStartSteps(c.head)) {
            if (!ReadReplayStartStep(c.start, false, c.head, c.step++)) {
                c.stage = ReplayCheckRefused;
                Refuse("its start is damaged");
            }
            return;
        }
        // Every byte of the start must be used by its head and steps; bytes left over refuse the
        // file.
        if (c.start.used != c.start.size) {
            c.stage = ReplayCheckRefused;
            Refuse("its start is damaged");
            return;
        }
        c.inputs = ByteSource{c.bytes + c.info.inputAt, c.info.inputLength, 0, false};
        c.cursor = ReplayCursor{c.info.startFrame, 0, 0, 0, (c.info.flags & ReplayFlagTimed) != 0};
        c.stage = ReplayCheckInputs;
        return;
    case ReplayCheckInputs:
        // A piece stops after an input that carries a scene, so a piece never checks more than one
        // scene.
        for (int i = 0; i < InputsPerPiece; i++) {
            int scenes = c.info.sceneInputs;
            if (!CheckOneInput()) {
                if (c.stage != ReplayCheckPassed)
                    c.stage = ReplayCheckRefused;
                return;
            }
            if (c.info.sceneInputs != scenes)
                return;
        }
        return;
    default:
        return;
    }
}

int ContinueReplayCheck(uint32_t budgetMs)
{
    // At least one piece runs, even with a budget of 0. The unsigned subtraction keeps the budget
    // right when the tick count wraps.
    uint32_t begun = TicksNow();
    do {
        CheckPiece();
    } while (ReplayCheck.stage < ReplayCheckPassed && TicksNow() - begun < budgetMs);
    return ReplayCheck.stage;
}

bool CheckReplay(const uint8_t *bytes, size_t length, ReplayFileRecord &info)
{
    // Cleared first, so a refusal leaves info empty with loaded at 0.
    info = ReplayFileRecord();
    if (!BeginReplayCheck(bytes, length))
        return false;
    while (ReplayCheck.stage < ReplayCheckPassed)
        CheckPiece();
    if (ReplayCheck.stage != ReplayCheckPassed)
        return false;
    info = ReplayCheck.info;
    return true;
}

// Reads name into ReplayBytes; its length, or -1 with the reason kept.
static long ReadReplayBytes(const char *name)
{
    ReplayReason[0] = 0;
    FILE *file = OpenRegularFile(name, "rb", ReplayReason, sizeof ReplayReason);
    if (!file)
        return -1;
    // A file of exactly ReplayFileMaxBytes is read whole. One more fgetc then tells whether the
    // file goes on past that size.
    size_t length = fread(ReplayBytes, 1, ReplayFileMaxBytes, file);
    int readError = ferror(file);
    // errno is kept before fclose, which may change it, so the reason names the read's own error.
    int savedErrno = errno;
    bool longer = !readError && fgetc(file) != EOF;
    fclose(file);
    // The comma sets the reason and still returns -1.
    if (readError)
        return Refuse("cannot be read: %s", strerror(savedErrno)), -1;
    if (longer)
        return Refuse("larger than %d bytes", ReplayFileMaxBytes), -1;
    return (long)length;
}

bool BeginReplayFileCheck(const char *name)
{
    // Cleared first, so a record from an earlier replay does not stay marked loaded once this read
    // has begun.
    ReplayFile.loaded = 0;
    long length = ReadReplayBytes(name);
    return length >= 0 && BeginReplayCheck(ReplayBytes, (size_t)length);
}

bool LoadReplayFile(const char *name)
{
    ReplayFile.loaded = 0;
    long length = ReadReplayBytes(name);
    return length >= 0 && CheckReplay(ReplayBytes, (size_t)length, ReplayFile);
}

// Only the magic is compared, and no reason is kept. A file shorter than the magic gives false. A
// file that passes here may still be refused by the full check.
bool LooksLikeReplay(const char *name)
{
    FILE *file = OpenRegularFile(name, "rb", nullptr, 0);
    if (!file)
        return false;
    char magic[ReplayMagicSize];
    bool replay = fread(magic, 1, sizeof magic, file) == sizeof magic
        && memcmp(magic, REPLAY_MAGIC, ReplayMagicSize) == 0;
    fclose(file);
    return replay;
}
