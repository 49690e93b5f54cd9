// A desktop start: where the data folder is, the file to open kept at its
// own place, and the data folder made and entered.
#include "app/start/command_line.h"
#include "app/start/data_folder.h"
#include "tests/app/arguments_fixture.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Sets an environment variable for one test; nullptr unsets it.
void SetVariable(const char *name, const char *value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

std::string CurrentFolder()
{
    char name[4096];
    return getcwd(name, sizeof name) ? name : "";
}

struct FolderCase {
    const char *dataHome;
    const char *home;
    const char *folder;  // nullptr: no data folder
};

TEST(DataFolderTest, NameFromTheEnvironment)
{
    static const FolderCase cases[] = {
        {"/data", "/home/u", "/data/vorl"},
        {nullptr, "/home/u", "/home/u/.local/share/vorl"},
        {"", "/home/u", "/home/u/.local/share/vorl"},
        {"relative/data", "/home/u", "/home/u/.local/share/vorl"},
        {nullptr, nullptr, nullptr},
        {nullptr, "relative", nullptr},
        {"", "", nullptr},
    };
    std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadData = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const FolderCase &c : cases) {
        SetVariable("XDG_DATA_HOME", c.dataHome);
        SetVariable("HOME", c.home);
        char folder[64];
        bool found = DataFolderName(folder, sizeof folder);
        EXPECT_EQ(found, c.folder != nullptr) << (c.dataHome ? c.dataHome : "(unset)");
        if (found && c.folder) {
            EXPECT_STREQ(folder, c.folder);
        }
    }
    // A name that does not fit is refused, not cut.
    SetVariable("XDG_DATA_HOME", "/a/rather/long/folder/name");
    char small[16];
    EXPECT_FALSE(DataFolderName(small, sizeof small));
    SetVariable("XDG_DATA_HOME", hadData ? savedData.c_str() : nullptr);
    SetVariable("HOME", savedHome.c_str());
}

// Every case starts in a fresh folder "start" with XDG_DATA_HOME naming
// "data/share" beside it, which does not exist yet.
class DesktopStartTest : public ::testing::Test {
protected:
    char top[64];
    std::string previousFolder;
    std::string start;
    std::string dataFolder;

    void SetUp() override
    {
        previousFolder = CurrentFolder();
        snprintf(top, sizeof top, "/tmp/vorl-data-XXXXXX");
        ASSERT_NE(mkdtemp(top), nullptr);
        start = std::string(top) + "/start";
        ASSERT_EQ(mkdir(start.c_str(), 0755), 0);
        ASSERT_EQ(chdir(start.c_str()), 0);
        const char *data = getenv("XDG_DATA_HOME");
        hadData = data != nullptr;
        savedData = data ? data : "";
        setenv("XDG_DATA_HOME", (std::string(top) + "/data/share").c_str(), 1);
        dataFolder = std::string(top) + "/data/share/vorl";
        DesktopStart = DesktopStartRecord();
    }

    void TearDown() override
    {
        SetVariable("XDG_DATA_HOME", hadData ? savedData.c_str() : nullptr);
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
        nftw(top, RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }

    // Decodes the program's name and these arguments and runs the hook;
    // returns the scene file name it gives, if any.
    static std::vector<std::string> Start(std::vector<std::string> arguments)
    {
        std::vector<char *> argv = ProgramArguments(arguments);
        int argc = (int)argv.size() - 1;
        EXPECT_EQ(ParseCommandLine(argc, argv.data(), stdout, stderr), CommandLineRun);
        const char *fileName = ApplyDesktopStart();
        std::vector<std::string> left;
        if (fileName != nullptr)
            left.push_back(fileName);
        return left;
    }

private:
    bool hadData = false;
    std::string savedData;
};

TEST_F(DesktopStartTest, TakesTheOptionKeepsTheFileAndEntersTheDataFolder)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> left;  // "@" stands for the start folder
        bool inDataFolder;
    };
    const Case cases[] = {
        {{"--desktop", "my.vorl"}, {"@/my.vorl"}, true},
        {{"--desktop", "sub/../my.vorl"}, {"@/sub/../my.vorl"}, true},
        {{"--desktop", "/elsewhere/x.vorl"}, {"/elsewhere/x.vorl"}, true},
        {{"--desktop"}, {}, true},
        {{"my.vorl", "--desktop"}, {"@/my.vorl"}, true},
        // More than one name opens none.
        {{"--desktop", "a.vorl", "b.vorl"}, {}, true},
        // Started from a terminal nothing changes.
        {{}, {}, false},
        {{"my.vorl"}, {"my.vorl"}, false},
        {{"--", "--desktop"}, {"--desktop"}, false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(chdir(start.c_str()), 0);
        std::vector<std::string> expected;
        for (const std::string &name : c.left)
            expected.push_back(name[0] == '@' ? start + name.substr(1) : name);
        std::string first = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(Start(c.arguments), expected) << first;
        EXPECT_EQ(CurrentFolder(), c.inDataFolder ? dataFolder : start) << first;
    }
}

TEST_F(DesktopStartTest, MakesTheMissingFoldersForTheUserAlone)
{
    Start({"--desktop"});
    for (std::string folder : {std::string(top) + "/data", dataFolder}) {
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // An existing folder is used as it is.
    ASSERT_EQ(chmod(dataFolder.c_str(), 0755), 0);
    ASSERT_EQ(chdir(start.c_str()), 0);
    Start({"--desktop"});
    EXPECT_EQ(CurrentFolder(), dataFolder);
    struct stat info;
    ASSERT_EQ(stat(dataFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(DesktopStartTest, StaysInTheCurrentFolderWhenTheDataFolderCannotBeMade)
{
    // A file where the data folder's parent should be.
    std::string blocker = std::string(top) + "/data";
    FILE *file = fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    // A named file has its place; "Default.vorl" has none, and the
    // current folder is not taken for it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start({"--desktop", "my.vorl"}), std::vector<std::string>{start + "/my.vorl"});
    EXPECT_EQ(CurrentFolder(), start);
    EXPECT_STREQ(DesktopStart.problem, "");
    EXPECT_EQ(Start({"--desktop"}), std::vector<std::string>{});
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CurrentFolder(), start);
    EXPECT_NE(std::string(DesktopStart.problem).find("the data folder " + dataFolder + " cannot be used"),
              std::string::npos) << DesktopStart.problem;
    EXPECT_NE(error.find(DesktopStart.problem), std::string::npos) << error;
}

// The message says which variable is at fault.
TEST_F(DesktopStartTest, SaysWhyNoDataFolderCouldBeNamed)
{
    const std::string tooLong = "/" + std::string(5000, 'd');
    const struct {
        const char *dataHome;
        const char *home;
        const char *problem;
    } cases[] = {
        {tooLong.c_str(), "/home/u", "XDG_DATA_HOME is too long"},
        {nullptr, tooLong.c_str(), "HOME is too long"},
        {"relative", "relative", "neither XDG_DATA_HOME nor HOME names a folder"},
    };
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto &c : cases) {
        SetVariable("XDG_DATA_HOME", c.dataHome);
        SetVariable("HOME", c.home);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(EnterDataFolder());
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string(DesktopStart.problem).find(c.problem), std::string::npos) << DesktopStart.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(CurrentFolder(), start);
    }
    SetVariable("HOME", savedHome.c_str());
}

// A file whose full name cannot be made is opened from where it is: the
// name is kept, and so is the folder.
TEST_F(DesktopStartTest, KeepsTheFolderForAFileWhoseFullNameDoesNotFit)
{
    std::string longName(9000, 'x');
    EXPECT_EQ(Start({"--desktop", longName}), std::vector<std::string>{longName});
    EXPECT_EQ(CurrentFolder(), start);
}

}  // namespace
