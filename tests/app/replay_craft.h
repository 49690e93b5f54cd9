// Replays written by hand, for the checks at every limit and the
// benchmarks of the largest legal replay.
#pragma once
#include <cstdint>
#include <vector>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"
#include "scene/checksum.h"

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
    const char *magic = REPLAY_MAGIC;
    std::vector<uint8_t> bytes(magic, magic + ReplayMagicSize);
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; i++)
            bytes.push_back((uint8_t)(value >> (8 * i)));
    };
    put(ReplayVersion, 2);
    put(flags, 2);
    put((uint32_t)startLength, 4);
    put((uint32_t)inputSink.used, 4);
    bytes.insert(bytes.end(), start, start + startLength);
    bytes.insert(bytes.end(), input, input + inputSink.used);
    put(Crc32(bytes.data(), bytes.size()), 4);
    return bytes;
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

