// Replays written by hand, for the checks at every limit and the
// benchmarks of the largest legal replay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/byte_pack.h"
#include "scene/new_scene_files.h"
#include "scene/scene_file.h"
#include "paint/palette.h"

// A replay written by hand around start (with the header's flags) and
// the inputs' bytes as they are.
inline std::vector<uint8_t> WrapReplayBytes(const uint8_t *start, size_t startLength, uint32_t flags,
                                            const uint8_t *input, size_t inputLength)
{
    const char *magic = REPLAY_MAGIC;
    std::vector<uint8_t> bytes(magic, magic + ReplayMagicSize);
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; i++)
            bytes.push_back((uint8_t)(value >> (8 * i)));
    };
    put(ReplayVersion, 2);
    put(flags, 2);
    put((uint32_t)startLength, 4);
    put((uint32_t)inputLength, 4);
    bytes.insert(bytes.end(), start, start + startLength);
    bytes.insert(bytes.end(), input, input + inputLength);
    put(Crc32(bytes.data(), bytes.size()), 4);
    return bytes;
}

// A replay written by hand around start (with the header's flags): the
// inputs (with their times when the flags say timed) and an end.
inline std::vector<uint8_t> WrapReplay(const uint8_t *start, size_t startLength, uint32_t flags,
                                       const std::vector<ReplayInput> &inputs, uint32_t endFrame, uint32_t endMs)
{
    static uint8_t input[ReplayInputMaxBytes + ReplayInputLargest];
    ByteSink inputSink = {input, sizeof input, 0, false};
    ReplayCursor cursor = {0, 0, 0, 0, (flags & ReplayFlagTimed) != 0};
    for (const ReplayInput &i : inputs)
        PutReplayInput(inputSink, cursor, i);
    ReplayInput end = ReplayInput();
    end.kind = InputEnd;
    end.frame = endFrame;
    end.ms = endMs;
    PutReplayInput(inputSink, cursor, end);
    return WrapReplayBytes(start, startLength, flags, input, inputSink.used);
}

// A replay that starts at a fresh scene built from nothing but script (as
// "init.txt", in the palette's entries in effect now) and "Clear"s as
// often with the same recipe, written by hand: no build is paid for
// writing it, however costly the script.
inline std::vector<uint8_t> CraftScriptReplay(const std::string &script, int clears)
{
    static uint8_t image[SceneImageMaxSize];
    size_t imageLength = StoreSceneImage(image);
    std::vector<uint8_t> recipe(2 * PackMaxVarintBytes + 8 + PackedSizeBound(SceneFixedSize + ScenePaletteBytes)
                                + PackedSizeBound(script.size()));
    ByteSink recipeSink = {recipe.data(), recipe.size(), 0, false};
    PutPackedBytes(recipeSink, image, SceneImageHeadLength(image, imageLength));
    PutNumber(recipeSink, (uint32_t)Palette.entryCount);
    PutU8(recipeSink, 1u << RecipeScript);
    PutPackedBytes(recipeSink, (const uint8_t *)script.data(), script.size());
    recipe.resize(recipeSink.used);

    static uint8_t start[ReplayStartMaxBytes];
    ByteSink startSink = {start, sizeof start, 0, false};
    StoreReplayStart(startSink, 0, nullptr, nullptr);
    const size_t sceneAt = 36;  // the start's fixed numbers come first
    startSink.used = sceneAt;
    PutBytes(startSink, recipe.data(), recipe.size());
    for (int i = 0; i < 4; i++)
        PutU8(startSink, 0);  // no undo or redo steps

    std::vector<uint8_t> input((size_t)clears * (recipe.size() + 2) + 16);
    ByteSink inputSink = {input.data(), input.size(), 0, false};
    for (int i = 0; i < clears; i++) {
        PutNumber(inputSink, 0);
        PutU8(inputSink, InputClearRecipe);
        PutBytes(inputSink, recipe.data(), recipe.size());
    }
    PutNumber(inputSink, 1);
    PutU8(inputSink, InputEnd);
    PutNumber(inputSink, 36);
    return WrapReplayBytes(start, startSink.used, ReplayFlagRecipe, input.data(), inputSink.used);
}

// A replay written by hand: the state as it is now as its start (its
// scene as an image), then the inputs and an end.
inline std::vector<uint8_t> CraftReplay(const std::vector<ReplayInput> &inputs, uint32_t endFrame, uint32_t endMs,
                                        uint32_t flags = 0)
{
    static uint8_t start[ReplayStartMaxBytes];
    ByteSink startSink = {start, sizeof start, 0, false};
    StoreReplayStart(startSink, 0, nullptr, nullptr);
    return WrapReplay(start, startSink.used, flags, inputs, endFrame, endMs);
}

inline ReplayInput Input(int kind, uint32_t frame = 0)
{
    ReplayInput input = ReplayInput();
    input.kind = kind;
    input.frame = frame;
    return input;
}

inline ReplayInput Move(int x, int y)
{
    ReplayInput input = Input(InputMove);
    input.buttons = MK_LBUTTON;
    input.x = x;
    input.y = y;
    return input;
}

