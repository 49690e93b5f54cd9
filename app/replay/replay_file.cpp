// The replay file's check: nothing is trusted before it passed whole.
#include "app/replay/replay_file.h"
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"
#include "scene/checksum.h"
#include "scene/regular_file.h"

enum { ReplayReasonSize = 320 };

ReplayFileRecord ReplayFile;
uint8_t ReplayBytes[ReplayFileMaxBytes];
static char ReplayReason[ReplayReasonSize];
// A scene inside the inputs while it is checked.
static uint8_t CheckImage[SceneImageMaxSize];

const char *ReplayFailureReason()
{
    return ReplayReason;
}

__attribute__((format(printf, 1, 2)))
static bool Refuse(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(ReplayReason, sizeof ReplayReason, format, arguments);
    va_end(arguments);
    return false;
}

static bool CheckInputs(const uint8_t *bytes, ReplayFileRecord &info)
{
    ByteSource source = {bytes + info.inputAt, info.inputLength, 0, false};
    ReplayCursor cursor = {info.startFrame, 0, 0};
    ReplayInput input;
    info.inputCount = 0;
    for (;;) {
        if (!GetReplayInput(source, cursor, input, CheckImage))
            return Refuse("input %d is damaged", info.inputCount + 1);
        if (input.kind == InputEnd)
            break;
        info.inputCount++;
    }
    if (source.used != source.size)
        return Refuse("%zu bytes after the end of the inputs", source.size - source.used);
    info.endFrame = input.frame;
    return true;
}

bool CheckReplay(const uint8_t *bytes, size_t length, ReplayFileRecord &info)
{
    ReplayReason[0] = 0;
    info = ReplayFileRecord();
    if (length < ReplayMagicSize || memcmp(bytes, REPLAY_MAGIC, ReplayMagicSize) != 0)
        return Refuse("not a replay file (no \"%s\" at its start)", REPLAY_MAGIC);
    if (length < ReplayHeaderSize + ReplayChecksumSize)
        return Refuse("file ends inside its header (%zu bytes)", length);
    ByteSource header = {bytes + ReplayMagicSize, ReplayHeaderSize - ReplayMagicSize, 0, false};
    uint32_t version = GetU16(header);
    uint32_t flags = GetU16(header);
    uint32_t startLength = GetU32(header);
    uint32_t inputLength = GetU32(header);
    if (version != ReplayVersion)
        return Refuse("replay version %u, not %d", version, ReplayVersion);
    if (flags != 0)
        return Refuse("unknown flags %#x", flags);
    if (startLength > ReplayStartMaxBytes || inputLength > ReplayInputMaxBytes)
        return Refuse("parts of %u and %u bytes, above %d and %d", startLength, inputLength,
                      ReplayStartMaxBytes, ReplayInputMaxBytes);
    size_t needed = (size_t)ReplayHeaderSize + startLength + inputLength + ReplayChecksumSize;
    if (length != needed)
        return Refuse("%zu bytes where the header says %zu", length, needed);
    ByteSource sum = {bytes + length - ReplayChecksumSize, ReplayChecksumSize, 0, false};
    if (GetU32(sum) != Crc32(bytes, length - ReplayChecksumSize))
        return Refuse("checksum does not match: the file is damaged");
    info.startAt = ReplayHeaderSize;
    info.startLength = startLength;
    info.inputAt = info.startAt + startLength;
    info.inputLength = inputLength;
    ByteSource start = {bytes + info.startAt, startLength, 0, false};
    if (!ReadReplayStart(start, false, &info.startFrame) || start.used != start.size)
        return Refuse("its start is damaged");
    if (!CheckInputs(bytes, info))
        return false;
    info.length = length;
    info.loaded = 1;
    return true;
}

bool LoadReplayFile(const char *name)
{
    ReplayFile.loaded = 0;
    ReplayReason[0] = 0;
    FILE *file = OpenRegularFile(name, "rb", ReplayReason, sizeof ReplayReason);
    if (!file)
        return false;
    size_t length = fread(ReplayBytes, 1, ReplayFileMaxBytes, file);
    int readError = ferror(file);
    int savedErrno = errno;
    bool longer = !readError && fgetc(file) != EOF;
    fclose(file);
    if (readError)
        return Refuse("cannot be read: %s", strerror(savedErrno));
    if (longer)
        return Refuse("larger than %d bytes", ReplayFileMaxBytes);
    return CheckReplay(ReplayBytes, length, ReplayFile);
}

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
