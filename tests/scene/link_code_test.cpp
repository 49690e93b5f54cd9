// The link code: what it writes comes back exactly, and anything it
// cannot have written, or that would unpack past the buffer, is refused
// with a reason and without a byte written past the buffer.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "scene/link_code.h"

namespace {

std::string Code(const std::vector<uint8_t> &bytes)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    EXPECT_TRUE(WriteLinkCode(bytes.data(), bytes.size(), out));
    fclose(out);
    std::string code(text, length);
    free(text);
    return code;
}

enum { Guard = 16, GuardByte = 0xA5 };

// Reads code into a buffer of outSize bytes with a guard after it;
// returns what it made ("" and the reason when refused).
std::vector<uint8_t> Read(const std::string &code, size_t outSize, std::string *reason)
{
    std::vector<uint8_t> out(outSize + Guard, GuardByte);
    char why[256] = "";
    size_t made = ReadLinkCode(code.data(), code.size(), out.data(), outSize, why, sizeof why);
    for (size_t i = outSize; i < out.size(); i++)
        EXPECT_EQ(out[i], GuardByte) << "written past the buffer at " << i;
    *reason = why;
    out.resize(made);
    return out;
}

std::vector<uint8_t> Noise(size_t n, uint32_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (auto &b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = (uint8_t)(seed >> 16);
    }
    return bytes;
}

// Every length's last group (0, 1 and 2 bytes over), one chunk and many,
// bytes that compress and bytes that do not; the exact buffer is enough.
TEST(LinkCodeTest, WhatIsWrittenComesBackExactly)
{
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"one byte", {0x00}},
        {"two", {0xFF, 0x01}},
        {"three", {1, 2, 3}},
        {"noise over many chunks", Noise(20000, 1)},
        {"noise 20001", Noise(20001, 2)},
        {"noise 20002", Noise(20002, 3)},
        {"zeros", std::vector<uint8_t>(100000, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string code = Code(c.bytes);
        EXPECT_LE(code.size(), LinkCodeBound(c.bytes.size()));
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        std::string reason;
        EXPECT_EQ(Read(code, c.bytes.size(), &reason), c.bytes) << reason;
        EXPECT_EQ(Read(code, c.bytes.size() + 100, &reason), c.bytes) << reason;
    }
}

// Texts it cannot have written: each refused with its own reason.
TEST(LinkCodeTest, AnythingElseIsRefusedWithItsReason)
{
    const std::vector<uint8_t> bytes = Noise(5000, 7);
    const std::string good = Code(bytes);
    ASSERT_EQ(good.size() % 4, 2u) << "the cases below need a last group of two characters";
    std::string strayBits = good;
    // The same byte, with a bit below it set.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    strayBits.back() = alphabet[(alphabet.find(good.back()) & 0x30) | 0x01];
    const struct {
        const char *what;
        std::string code;
        const char *reason;
    } cases[] = {
        {"empty", "", "no code"},
        {"padding", good + "==", "'='"},
        {"base64's own alphabet", "ab+/", "'+'"},
        {"a space inside", good.substr(0, 100) + " " + good.substr(100), "byte 0x20"},
        {"a line break inside", good.substr(0, 100) + "\n" + good.substr(100), "byte 0xa"},
        {"a byte above ASCII", good.substr(0, 10) + "\xC3\xA9", "byte 0xc3"},
        {"one character of a group", good + "AAA", "length"},
        {"stray bits", strayBits, "stray bits"},
        {"cut at a group", good.substr(0, good.size() / 2 / 4 * 4), "stops short"},
        {"not deflate", "____", "damaged"},
        {"bytes after its end", good + "AAAA", "follow the end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_TRUE(Read(c.code, bytes.size(), &reason).empty());
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// A short text that unpacks into far more than the buffer (a bomb) is
// refused when the buffer is full, and so is a stream one byte too long.
TEST(LinkCodeTest, NothingUnpacksPastTheBuffer)
{
    const std::vector<uint8_t> zeros(8 << 20, 0);
    const std::string bomb = Code(zeros);
    EXPECT_LT(bomb.size(), 16000u);
    const std::vector<uint8_t> bytes = Noise(4096, 9);
    const struct {
        const char *what;
        std::string code;
        size_t outSize;
    } cases[] = {
        {"bomb", bomb, 1 << 20},
        {"one byte over", Code(bytes), bytes.size() - 1},
        {"no room", Code(bytes), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_TRUE(Read(c.code, c.outSize, &reason).empty());
        EXPECT_NE(reason.find(c.outSize ? "more than " + std::to_string(c.outSize) : "no room"),
                  std::string::npos)
            << reason;
    }
}

}  // namespace
