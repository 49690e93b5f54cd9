// The packer: what it packs comes back exactly, scene images shrink, and
// packed bytes it cannot have written are refused.
#include <gtest/gtest.h>
#include <vector>
#include "scene/byte_pack.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "scene/settings.h"
#include "paint/draw.h"
#include "sim/motion_rules.h"
#include "sim/grains.h"

namespace {

// Packs into a buffer of PackedSizeBound bytes and trims it to the length PackBytes returns; a
// zero length is expected only for an empty input, so any other zero fails the test.
std::vector<uint8_t> Pack(const std::vector<uint8_t> &in)
{
    std::vector<uint8_t> out(PackedSizeBound(in.size()));
    size_t length = PackBytes(in.data(), in.size(), out.data(), out.size());
    EXPECT_TRUE(length > 0 || in.empty());
    out.resize(length);
    return out;
}

bool Unpacks(const std::vector<uint8_t> &packed, size_t n, std::vector<uint8_t> *out = nullptr)
{
    // The buffer holds one byte more than the n that UnpackBytes is told about, and is cut back to
    // n before it is handed out, so callers see exactly the bytes asked for.
    std::vector<uint8_t> buffer(n + 1);
    bool ok = UnpackBytes(packed.data(), packed.size(), buffer.data(), n);
    buffer.resize(n);
    // out is optional: callers that only need the verdict pass nothing.
    if (out)
        *out = buffer;
    return ok;
}

// Settings, colours and motion rules are reset before the scene is built, so the image starts from
// the defaults rather than from what earlier tests left, then runs frames steps before being
// stored.
std::vector<uint8_t> NewSceneImage(int frames)
{
    SetDrawOnWindow(0);
    ResetSettings();
    ResetColors();
    UseColorSet();
    BuildMotionRules();
    BuildNewScene();
    for (int i = 0; i < frames; i++)
        StepGrains(Field, ParticleList.entries, ParticleList.count, MotionRules[0], MotionRules[0]);
    std::vector<uint8_t> image(SceneImageMaxSize);
    // The buffer is sized to the largest image and then cut to the length StoreSceneImage reports.
    image.resize(StoreSceneImage(image.data()));
    return image;
}

TEST(BytePack, WhatIsPackedComesBackExactly)
{
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({7});
    inputs.push_back(std::vector<uint8_t>(100000, 0));
    std::vector<uint8_t> noise(70000);
    // A linear congruential generator; only its top byte is used, because the low bits of such a
    // generator repeat with short periods and would pack far better than noise should.
    uint32_t x = 1;
    for (auto &b : noise) {
        x = x * 1664525u + 1013904223u;
        b = (uint8_t)(x >> 24);
    }
    inputs.push_back(noise);
    std::vector<uint8_t> mixed;
    // Run i repeats the byte i*7 (mod 256) i%100+1 times, giving runs of 1 to 100 bytes: i=3 gives
    // four bytes of 21, i=103 gives four bytes of 721 mod 256 = 209.
    for (int i = 0; i < 3000; i++)
        for (int k = 0; k <= i % 100; k++)
            mixed.push_back((uint8_t)(i * 7));
    inputs.push_back(mixed);
    inputs.push_back(NewSceneImage(0));
    inputs.push_back(NewSceneImage(600));
    for (const auto &in : inputs) {
        std::vector<uint8_t> packed = Pack(in);
        EXPECT_LE(packed.size(), PackedSizeBound(in.size()));
        std::vector<uint8_t> out;
        ASSERT_TRUE(Unpacks(packed, in.size(), &out)) << in.size();
        EXPECT_EQ(out, in);
    }
    // Scene images must shrink: a fresh one below 6000 packed bytes and one after 600 steps below
    // 60000; the sizes are printed for reference.
    size_t fresh = Pack(NewSceneImage(0)).size(), played = Pack(NewSceneImage(600)).size();
    printf("packed scene images: fresh %zu, after 600 steps %zu bytes\n", fresh, played);
    EXPECT_LT(fresh, 6000u);
    EXPECT_LT(played, 60000u);
}

// Anything PackBytes cannot have written for n bytes is refused.
TEST(BytePack, ImpossiblePackedBytesAreRefused)
{
    std::vector<uint8_t> in(5000);
    // Runs of 3 broken on every 11th byte by a changing value, so the input is neither one long
    // run nor noise.
    for (size_t i = 0; i < in.size(); i++)
        in[i] = (uint8_t)(i % 11 == 0 ? i : 3);
    std::vector<uint8_t> packed = Pack(in);
    ASSERT_TRUE(Unpacks(packed, in.size()));
    // The first three cases take good packed bytes with a wrong n or cut by one byte; the rest are
    // hand-built streams, each named by what makes it impossible.
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        size_t n;
    } cases[] = {
        {"one byte short", packed, in.size() + 1},
        {"one byte over", packed, in.size() - 1},
        {"cut", std::vector<uint8_t>(packed.begin(), packed.end() - 1), in.size()},
        {"reference before the start", {0, 9, 130, 2}, 5},
        {"reference of distance 0", {0, 9, 128, 0}, 5},
        {"literal run past the input", {5, 1, 2}, 6},
        {"endless varint", {0, 1, 255, 0x80, 0x80, 0x80, 0x80, 0x80, 1}, 200},
        {"varint above 32 bits", {0, 1, 128, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, 5},
        {"varint spelled long", {0, 1, 128, 0x81, 0x00}, 5},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(Unpacks(c.bytes, c.n)) << c.what;
}

// A reference reaches back at most to the first byte made: distance made
// is kept, made + 1 would read before the output and is refused. Each
// case refuses for that one reason; the output sits in a buffer of
// exactly n bytes, so that a sanitizer sees any read before it.
TEST(BytePack, AReferenceNeverReachesBeforeTheOutput)
{
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        size_t n;
        bool kept;
    } cases[] = {
        {"short, back to the first byte", {0, 9, 128, 1}, 5, true},
        {"short, one before it", {0, 9, 128, 2}, 5, false},
        {"short after three bytes, back to the first", {2, 1, 2, 3, 128, 3}, 7, true},
        {"short after three bytes, one before it", {2, 1, 2, 3, 128, 4}, 7, false},
        {"long, back to the first byte", {1, 5, 6, 255, 0, 2}, 133, true},
        {"long, one before it", {1, 5, 6, 255, 0, 3}, 133, false},
        {"as the first token", {128, 1}, 4, false},
        {"far before it", {0, 9, 128, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 5, false},
    };
    // Cases come in pairs whose reach differs by one byte: the first reaches exactly the first
    // byte made and is kept, the second reaches one further back and must be refused.
    for (const auto &c : cases) {
        std::vector<uint8_t> out(c.n);
        EXPECT_EQ(UnpackBytes(c.bytes.data(), c.bytes.size(), out.data(), c.n), c.kept) << c.what;
    }
}

}  // namespace
