// Playing, not only checking: the input's bytes become the inputs of a
// valid replay that starts from a fresh scene (presses, moves, releases,
// commands, "Clear", scenes opened, marks, a few frames between them),
// written as the journal writes them. The check must accept every such
// file, and playing it to its end must stay in bounds.
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_folder.h"
#include "app/start/app_main.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_state.h"
#include "app/cycle/gate.h"
#include "app/commands/undo.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/new_scene.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/random.h"

enum {
    // Few enough that one input plays in milliseconds: each scene carried
    // is unpacked, checked and loaded, and each frame steps every grain.
    FuzzInputsMax = 96,
    FuzzScenesMax = 3,
    FuzzFramesMax = 24,
    CommandIdsTried = 256,
    PointMargin = 8  // points a little outside the Field too
};

// Made once: the start of a fresh scene, two scene images to carry (the
// fresh one and one a few steps on) and the commands a replay carries.
static uint8_t StartBytes[ReplayStartMaxBytes];
static size_t StartLength;
static uint8_t Images[2][SceneImageMaxSize];
static size_t ImageLengths[2];
static uint32_t Commands[CommandIdsTried];
static int CommandCount;
static uint8_t Inputs[ReplayInputMaxBytes];

// The program as a fresh start leaves it; the replay's start then puts
// back the scene and everything else it holds.
static void FreshProgram()
{
    ResetMessages();
    RegisterHandlers();
    ResetSettings();
    ResetUndoHistory();
}

static void MakeOnce()
{
    FreshProgram();
    ResetColors();
    UseColorSet();
    BuildNewScene();
    SeedRandom(1);
    ResetGateSchedule();
    ImageLengths[0] = StoreSceneImage(Images[0]);
    ByteSink start = {StartBytes, sizeof StartBytes, 0, false};
    if (!StoreReplayStart(start, 0, nullptr, nullptr) || ImageLengths[0] == 0)
        abort();
    StartLength = start.used;
    for (int i = 0; i < 20; i++)
        StepGrains(Field, ParticleList.entries, ParticleList.count, MotionRules[0], MotionRules[0]);
    ImageLengths[1] = StoreSceneImage(Images[1]);
    for (uint32_t id = 0; id < CommandIdsTried; id++)
        if (IsReplayedCommand(id))
            Commands[CommandCount++] = id;
}

// The fuzzer's bytes, read one at a time; 0 once they run out.
struct Bytes {
    const uint8_t *data;
    size_t size, at;
    uint32_t Next() { return at < size ? data[at++] : 0; }
    uint32_t Next16() { return Next() | Next() << 8; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnterFuzzFolder();
    static bool made = false;
    if (!made) {
        MakeOnce();
        made = true;
    }
    Bytes in = {data, size, 0};
    ByteSink inputs = {Inputs, sizeof Inputs, 0, false};
    ReplayCursor cursor = {0, 0, 0, 0, false};
    ReplayInput input = ReplayInput();
    uint32_t frame = 0;
    int scenes = 0;
    for (int count = 0; count < FuzzInputsMax && in.at < in.size; count++) {
        uint32_t choice = in.Next();
        if ((choice & 0x80) && frame < FuzzFramesMax)
            frame++;
        input = ReplayInput();
        input.frame = frame;
        input.kind = InputLeftDown + (int)(choice & 0x7F) % (InputMark - InputLeftDown + 1);
        if ((input.kind == InputClear || input.kind == InputSceneOpened) && ++scenes > FuzzScenesMax)
            input.kind = InputMark;
        if (input.kind == InputMove)
            input.buttons = in.Next() % 4;
        if (input.kind == InputLeftDown || input.kind == InputRightDown || input.kind == InputMove) {
            input.x = (int32_t)(in.Next16() % (FieldWidth + 2 * PointMargin)) - PointMargin;
            input.y = (int32_t)(in.Next16() % (FieldHeight + 2 * PointMargin)) - PointMargin;
        }
        if (input.kind == InputCommand)
            input.command = Commands[in.Next() % (uint32_t)CommandCount];
        if (input.kind == InputClear || input.kind == InputSceneOpened) {
            int which = (int)(in.Next() & 1);
            input.image = Images[which];
            input.imageLength = ImageLengths[which];
        }
        PutReplayInput(inputs, cursor, input);
    }
    input = ReplayInput();
    input.kind = InputEnd;
    input.frame = frame + (in.Next() & 3);
    PutReplayInput(inputs, cursor, input);
    if (inputs.full)
        abort();

    ByteSink file = {ReplayBytes, (size_t)ReplayFileMaxBytes, 0, false};
    PutBytes(file, (const uint8_t *)REPLAY_MAGIC, ReplayMagicSize);
    PutU16(file, ReplayVersion);
    PutU16(file, 0);
    PutU32(file, (uint32_t)StartLength);
    PutU32(file, (uint32_t)inputs.used);
    PutBytes(file, StartBytes, StartLength);
    PutBytes(file, Inputs, inputs.used);
    PutU32(file, Crc32(ReplayBytes, file.used));
    // What the writer writes, the check accepts.
    if (file.full || !CheckReplay(ReplayBytes, file.used, ReplayFile))
        abort();
    FreshProgram();
    BeginReplay();
    PlayReplayToEnd(nullptr);
    EndReplay();
    LeaveFuzzFolder();
    return 0;
}
