// The command line: options, the file name, "--", and what help, version
// and a usage error print and return.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "app/start/command_line.h"

namespace {

// Holds what ParseCommandLine returned and everything it wrote to each of its two streams.
struct Parsed {
    int result;
    std::string out, err;
};

// Rewinds so that the text written since the file was opened is read from its start, then closes
// the file, so each temporary file is read once.
static std::string ReadAll(FILE *file)
{
    std::string text;
    rewind(file);
    for (int c; (c = fgetc(file)) != EOF;)
        text += (char)c;
    fclose(file);
    return text;
}

static Parsed Parse(std::vector<const char *> args)
{
    // Callers give only the arguments; argv[0] is the program name. The vector is taken by value,
    // so the caller's list is left as it was.
    args.insert(args.begin(), "vorl");
    FILE *out = tmpfile(), *err = tmpfile();
    Parsed parsed;
    parsed.result = ParseCommandLine((int)args.size(), const_cast<char **>(args.data()), out, err);
    parsed.out = ReadAll(out);
    parsed.err = ReadAll(err);
    return parsed;
}

TEST(CommandLine, RunsWithZoomAndFileNames)
{
    struct Case {
        std::vector<const char *> args;
        int zoom, fileCount;
        const char *fileName;
    };
    // Unset values stay at zero and nullptr. A later --zoom replaces an earlier one: "--zoom 2
    // --zoom 5" gives 5. With two names, fileName is the first and fileCount counts both.
    const Case cases[] = {
        {{}, 0, 0, nullptr},
        {{"scene.vorl"}, 0, 1, "scene.vorl"},
        {{"--zoom", "3"}, 3, 0, nullptr},
        {{"--zoom=8", "a.vorl"}, 8, 1, "a.vorl"},
        {{"a.vorl", "--zoom", "1"}, 1, 1, "a.vorl"},
        {{"--zoom", "2", "--zoom", "5"}, 5, 0, nullptr},
        {{"a.vorl", "b.vorl"}, 0, 2, "a.vorl"},
        // After "--" everything is a name, options and "--" too.
        {{"--", "--zoom"}, 0, 1, "--zoom"},
        {{"--zoom", "2", "--", "--help", "--"}, 2, 2, "--help"},
        {{"-"}, 0, 1, "-"},
    };
    for (const Case &c : cases) {
        // The trace names each case by its count and first argument, since the arguments are not
        // printed otherwise.
        SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, first "
                                        << (c.args.empty() ? "none" : c.args[0]));
        Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.result, CommandLineRun);
        EXPECT_EQ(CommandLine.zoom, c.zoom);
        EXPECT_EQ(CommandLine.fileCount, c.fileCount);
        EXPECT_STREQ(CommandLine.fileName, c.fileName);
        EXPECT_EQ(parsed.out, "");
        EXPECT_EQ(parsed.err, "");
    }
}

TEST(CommandLine, HelpAndVersionPrintAndExitZero)
{
    // Help wins even though an invalid --zoom value follows it.
    Parsed help = Parse({"--help", "--zoom", "nonsense"});
    EXPECT_EQ(help.result, CommandLineExitOk);
    // rfind with position 0 checks that the output starts with the usage line.
    EXPECT_EQ(help.out.rfind("usage: vorl [--zoom N] [--desktop] [--help] [--version] [--] [FILE]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    Parsed version = Parse({"a.vorl", "--version"});
    EXPECT_EQ(version.result, CommandLineExitOk);
    EXPECT_EQ(version.out, "vorl 3.0\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, MistakesPrintTheUsageOnStandardErrorAndExitTwo)
{
    // The cases are a misspelt option, a short option, a missing value, 0 and 9 out of range,
    // trailing text, a leading zero, empty values, a value given to --help, and an unknown option
    // after a name.
    const std::vector<const char *> cases[] = {
        {"--zom", "2"}, {"-z"}, {"--zoom"}, {"--zoom", "0"}, {"--zoom", "9"}, {"--zoom", "2x"},
        {"--zoom", "02"}, {"--zoom", ""}, {"--zoom="}, {"--help=yes"}, {"--zoomy"}, {"a.vorl", "--x"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(testing::Message() << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : ""));
        Parsed parsed = Parse(args);
        EXPECT_EQ(parsed.result, CommandLineExitUsage);
        EXPECT_EQ(parsed.out, "");
        EXPECT_NE(parsed.err.find("usage: vorl"), std::string::npos) << parsed.err;
        // The error starts with the "vorl: " prefix, and the usage appears after it.
        EXPECT_EQ(parsed.err.rfind("vorl: ", 0), 0u) << parsed.err;
    }
}

}  // namespace
