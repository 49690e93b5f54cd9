// The answers a backend gets when it must save without a close message
// (the web page being left) or offers the scene as a download.
#include "app_fixture.h"
#include <sys/stat.h>
#include <cstdio>
#include "app/input/scene_commands.h"
#include "app/scenes/scene_select.h"
#include "app/scenes/session_answers.h"
#include "display/drop.h"
#include "display/session.h"

namespace {

class SessionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        AnswerSession();
        UseColorSet();
        BuildNewScene();
    }

    static bool Exists(const char *name)
    {
        struct stat entry;
        return stat(name, &entry) == 0;
    }
};

TEST_F(SessionTest, SavingNowWritesTheCurrentFileAndNamesIt)
{
    SetSceneFileName("Default.vorl");
    const char *saved = Session.saveScene();
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved, "Default.vorl");
    EXPECT_TRUE(Exists("Default.vorl"));

    // No current file (one named that did not load): nothing is written.
    SceneFileName[0] = '\0';
    EXPECT_EQ(Session.saveScene(), nullptr);
    // A save that fails says so by saving nothing.
    SetSceneFileName("missing/folder/Default.vorl");
    EXPECT_EQ(Session.saveScene(), nullptr);
}

// The page tells a dropped scene file's outcome: opened only when it
// became the current file, and a refusal has its reason.
TEST_F(SessionTest, ADroppedSceneIsOpenedOnlyWhenItLoaded)
{
    SetSceneFileName("Default.vorl");
    ASSERT_NE(Session.saveScene(), nullptr);
    ASSERT_NE(Session.saveSceneCopy("good.vorl"), false);
    FILE *junk = fopen("junk.vorl", "wb");
    ASSERT_NE(junk, nullptr);
    fputs("no scene here\n", junk);
    fclose(junk);

    OnDropFiles(MainWindow, WM_DROPFILES, DropStoreFiles("junk.vorl"), 0);
    const char *refusal = Session.dropRefusal("junk.vorl");
    ASSERT_NE(refusal, nullptr);
    EXPECT_STRNE(refusal, "");
    EXPECT_STREQ(SceneFileName, "Default.vorl");

    OnDropFiles(MainWindow, WM_DROPFILES, DropStoreFiles("good.vorl"), 0);
    EXPECT_EQ(Session.dropRefusal("good.vorl"), nullptr);
}

TEST_F(SessionTest, ACopyLeavesTheCurrentFileAndItsName)
{
    SetSceneFileName("mine.vorl");
    ASSERT_EQ(mkdir("download", 0700), 0);
    EXPECT_TRUE(Session.saveSceneCopy("download/mine.vorl"));
    EXPECT_TRUE(Exists("download/mine.vorl"));
    EXPECT_FALSE(Exists("mine.vorl"));
    EXPECT_STREQ(SceneFileName, "mine.vorl");
    EXPECT_FALSE(Session.saveSceneCopy("no/such/folder/x.vorl"));
    EXPECT_STREQ(SceneFileName, "mine.vorl");
}

TEST_F(SessionTest, TheDownloadIsNamedAfterTheCurrentFile)
{
    const struct {
        const char *current;
        const char *base;
    } cases[] = {
        {"Default.vorl", "Default.vorl"},
        {"/drop/3/castle.vorl", "castle.vorl"},
        {"", "Default.vorl"},
    };
    for (const auto &c : cases) {
        snprintf(SceneFileName, sizeof SceneFileName, "%s", c.current);
        EXPECT_STREQ(Session.sceneBaseName(), c.base) << c.current;
    }
}

}  // namespace
