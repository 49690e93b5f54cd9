// Ended from outside (an end signal, the display gone), the program saves
// the scene as closing does, without asking anyone, and its exit code
// says whether the scene was saved.
#include "app_fixture.h"
#include "app/scenes/program_end.h"
#include "display/end_request.h"
#include "display/session.h"
#include "app/scenes/session_answers.h"
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The speed stored in a scene file (16 bits at offset 26).
int StoredSpeed(const char *name)
{
    std::string text = FileText(name);
    return text.size() > 27 ? (uint8_t)text[26] | (uint8_t)text[27] << 8 : -1;
}

class ProgramEndTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseColorSet();
        BuildNewScene();
        snprintf(SceneFileName, sizeof SceneFileName, "Default.vorl");
        ResetEndRequest();
    }

    void TearDown() override
    {
        // The test process keeps its own Ctrl+C.
        for (int number : {SIGINT, SIGTERM, SIGHUP})
            signal(number, SIG_DFL);
        ResetEndRequest();
        AppTest::TearDown();
    }
};

// Each end signal only notes itself (the process lives on, a second one
// included); the frame cycle then saves the scene as it is and ends with
// 0. A save that cannot be made keeps the old file and ends with 1, the
// reason on standard error.
TEST_F(ProgramEndTest, AnEndSignalSavesTheSceneAndTheCodeTellsWhetherItWorked)
{
    const struct {
        int number;
        const char *name;
        bool protect;
        int exitCode;
        const char *told;
    } cases[] = {
        {SIGINT, "Default.vorl", false, 0, ""},
        {SIGTERM, "Default.vorl", false, 0, ""},
        {SIGHUP, "Default.vorl", false, 0, ""},
        {SIGTERM, "Default.vorl", true, 1, "SIGTERM.*could not be saved to Default.vorl.*write-protected"},
        {SIGHUP, "", false, 1, "SIGHUP.*no scene file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        std::ofstream("Default.vorl", std::ios::binary) << "old";
        ASSERT_EQ(chmod("Default.vorl", c.protect ? 0444 : 0644), 0);
        snprintf(SceneFileName, sizeof SceneFileName, "%s", c.name);
        Settings.speed = 2;
        EXPECT_EXIT(
            {
                CatchEndSignals();
                raise(c.number);
                raise(c.number);
                EndIfSignalled();
            },
            testing::ExitedWithCode(c.exitCode), c.told);
        if (c.exitCode == 0)
            EXPECT_EQ(StoredSpeed("Default.vorl"), 2);
        else
            EXPECT_EQ(FileText("Default.vorl"), "old");
        ASSERT_EQ(remove("Default.vorl"), 0);
    }
}

TEST_F(ProgramEndTest, WithoutASignalTheCycleGoesOn)
{
    EndIfSignalled();
    EXPECT_EQ(Headless.exitCode, -1);
}

// A signal cuts a frame's wait short, and wakes a wait that is already
// sleeping in the event wait (its pipe has a byte to read).
TEST_F(ProgramEndTest, ASignalCutsTheWaitShort)
{
    CatchEndSignals();
    raise(SIGTERM);
    EXPECT_TRUE(EndRequested());
    char byte;
    EXPECT_EQ(read(EndWakeFd(), &byte, 1), 1);
    uint32_t before = Headless.waitedMs;
    WaitMs(1000);
    EXPECT_EQ(Headless.waitedMs, before);
}

// The display lost: the backend asks the application, which saves and
// ends the same way.
TEST_F(ProgramEndTest, ALostDisplaySavesThroughTheSession)
{
    AnswerSession();
    ASSERT_NE(Session.endNow, nullptr);
    Settings.speed = 0;
    EXPECT_EXIT(Session.endNow("the connection to the display was lost"), testing::ExitedWithCode(0), "");
    EXPECT_EQ(StoredSpeed("Default.vorl"), 0);
}

}  // namespace
