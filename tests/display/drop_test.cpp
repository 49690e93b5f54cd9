/*
 * Tests the two halves of taking a drop: DecodeDroppedText turns dropped text, file URIs or plain
 * paths, into one local path per line, and the drop store keeps one list of names behind a handle
 * that DropFileCount and DropFileName read until DropFinish or a newer store retires it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "display/drop.h"

namespace {

TEST(DroppedText, DecodesUrisAndPlainPathsIntoLines)
{
    // Percent escapes are decoded in file URIs only, and a malformed one is kept as written;
    // comments and blank lines are skipped; an entry whose decoding holds a line break or a zero
    // byte is dropped whole, as is one whose host is neither empty nor localhost in any case.
    const struct {
        const char *text;
        const char *paths;
    } cases[] = {
        {"file:///home/ann/Default.vorl\r\n", "/home/ann/Default.vorl\n"},
        {"file:///tmp/my%20scene.vorl", "/tmp/my scene.vorl\n"},
        {"file://localhost/tmp/a%2Fb%25", "/tmp/a/b%\n"},
        {"file:/tmp/short", "/tmp/short\n"},
        {"/tmp/plain 50%20.vorl\n", "/tmp/plain 50%20.vorl\n"},  // plain paths keep their '%'
        {"file:///a\nfile:///b\r\n\r\n/c", "/a\n/b\n/c\n"},
        {"# a comment\r\nfile:///x", "/x\n"},
        {"file:///bad%zz%4", "/bad%zz%4\n"},
        {"file:///line%0Abreak\nfile:///ok", "/ok\n"},  // no name can hold a break
        {"file:///zero%00byte", ""},
        // Only an empty host or localhost is this machine.
        {"file://otherhost.example/tmp/x.vorl", ""},
        {"file://LocalHost/tmp/x", "/tmp/x\n"},
        {"file://localhost.example/tmp/x\nfile:///y", "/y\n"},
        {"file://127.0.0.2/tmp/x", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        char out[64];
        EXPECT_TRUE(DecodeDroppedText(c.text, out, sizeof out)) << c.text;
        EXPECT_STREQ(out, c.paths) << c.text;
    }
}

TEST(DroppedText, RefusesWhatDoesNotFit)
{
    char out[8];
    EXPECT_TRUE(DecodeDroppedText("/abcde", out, sizeof out));  // 6 + line break + zero
    EXPECT_STREQ(out, "/abcde\n");
    // One byte too many refuses the whole text and leaves out empty.
    EXPECT_FALSE(DecodeDroppedText("/abcdef", out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(DecodeDroppedText("/a\n/b\n/cdef", out, sizeof out));
    EXPECT_FALSE(DecodeDroppedText("/a", out, 1));
}

TEST(DropStore, NamesAreReadByIndexAndTooLongNamesReportTheirLength)
{
    uint32_t drop = DropStoreFiles("/tmp/first.vorl\n/tmp/second\n");
    ASSERT_NE(drop, 0u);
    EXPECT_EQ(DropFileCount(drop), 2);

    char name[32];
    EXPECT_EQ(DropFileName(drop, 0, name, sizeof name), 15);
    EXPECT_STREQ(name, "/tmp/first.vorl");
    EXPECT_EQ(DropFileName(drop, 1, name, sizeof name), 11);
    EXPECT_STREQ(name, "/tmp/second");

    char small[15];  // one short of the name and its zero
    strcpy(small, "junk");
    // A buffer too small gets an empty string and the length the name needs, 15, so room for 16
    // bytes would do.
    EXPECT_EQ(DropFileName(drop, 0, small, sizeof small), 15);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(DropFileName(drop, 2, name, sizeof name), -1);
    EXPECT_EQ(DropFileName(drop, -1, name, sizeof name), -1);

    DropFinish(drop);
    EXPECT_EQ(DropFileCount(drop), 0);
    EXPECT_EQ(DropFileName(drop, 0, name, sizeof name), -1);
}

TEST(DropStore, EmptyOrOverlongListsAreRefusedAndOldHandlesGoStale)
{
    EXPECT_EQ(DropStoreFiles(""), 0u);
    EXPECT_EQ(DropStoreFiles("\n\n"), 0u);
    std::string huge(DropListSize, 'a');
    // A list of DropListSize bytes is already too long for the store.
    EXPECT_EQ(DropStoreFiles(huge.c_str()), 0u);

    uint32_t first = DropStoreFiles("/one");
    uint32_t second = DropStoreFiles("/two");
    EXPECT_NE(first, second);
    // The second store makes the first handle stale: it reads as holding no files.
    EXPECT_EQ(DropFileCount(first), 0);
    DropFinish(first);  // stale: leaves the current drop alone
    EXPECT_EQ(DropFileCount(second), 1);
    DropFinish(second);
}

}  // namespace
