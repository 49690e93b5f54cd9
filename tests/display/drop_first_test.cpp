// The first entry of a dropped list: comments and blank lines before it
// kept, everything after it left out, and the entry never cut.
#include <gtest/gtest.h>
#include <string>
#include "display/drop_first.h"

namespace {

TEST(DropFirstTest, KeepsTheLinesUpToTheFirstEntry)
{
    // The result is the length kept, 0 when there is no entry, and -1 when the first entry and its
    // line break do not fit with a closing zero: "abcdefg\n" is 8 bytes and fits 9, "abcdefgh\n"
    // does not.
    const struct {
        const char *what;
        std::string text;
        int outSize;
        int result;
        const char *kept;
    } cases[] = {
        {"one path", "a.vorl", 64, 6, "a.vorl"},
        {"two paths", "a.vorl\nb.vorl\n", 64, 7, "a.vorl\n"},
        {"uri list with CR LF", "file:///a.vorl\r\nfile:///b.vorl\r\n", 64, 16, "file:///a.vorl\r\n"},
        {"comments and blanks first", "# list\n\r\n\nx\ny", 64, 12, "# list\n\r\n\nx\n"},
        {"nothing but comments", "# a\n#b\n\n", 64, 0, ""},
        {"empty", "", 64, 0, ""},
        {"first entry just fits", "abcdefg\nrest", 9, 8, "abcdefg\n"},
        {"first entry does not fit", "abcdefgh\nrest", 9, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char out[64];
        // Filling with 'z' shows that the refused and empty cases still write the closing zero.
        memset(out, 'z', sizeof out);
        EXPECT_EQ(KeepFirstDropEntry(c.text.data(), (int)c.text.size(), out, c.outSize), c.result);
        EXPECT_STREQ(out, c.kept);
    }
}

TEST(DropFirstTest, TenThousandFilesGiveTheFirst)
{
    std::string text;
    for (int i = 0; i < 10000; i++)
        text += "file:///home/player/scenes/scene-" + std::to_string(i) + ".vorl\r\n";
    char out[128];
    std::string first = "file:///home/player/scenes/scene-0.vorl\r\n";
    // Only the first line, its CR LF included, comes back from a list far larger than the 128-byte
    // buffer.
    EXPECT_EQ(KeepFirstDropEntry(text.data(), (int)text.size(), out, sizeof out), (int)first.size());
    EXPECT_EQ(std::string(out), first);
}

}  // namespace
