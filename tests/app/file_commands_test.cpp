// "Open..." and "Save as..." with the headless chooser's answer: a chosen
// file is taken as a drop takes it, and a scene saved as another file
// keeps that file.
#include "capture_fixture.h"
#include <string>
#include <sys/stat.h>

namespace {

class FileCommandsTest : public CaptureTest {
protected:
    static void Choose(const char *answer)
    {
        snprintf(Headless.chooseAnswer, sizeof Headless.chooseAnswer, "%s", answer);
    }
    static std::string Title() { return Headless.title; }
};

TEST_F(FileCommandsTest, OpenLoadsTheChosenSceneAsADropDoes)
{
    ASSERT_EQ(SaveScene(), 1);
    Stroke(WM_LBUTTONDOWN, 100, 160, 200);
    std::vector<uint8_t> drawn = Scene();
    ASSERT_TRUE(SetSceneFileName("other.vorl"));
    ASSERT_EQ(SaveScene(), 1);
    ASSERT_TRUE(SetSceneFileName(DEFAULT_SCENE_FILE_NAME));
    Command(CmdClear);

    Choose("other.vorl");
    Command(CmdOpen);
    EXPECT_EQ(Headless.chooseKind, ChooseFileToOpen);
    EXPECT_STREQ(SceneFileName, "other.vorl");
    EXPECT_TRUE(Scene() == drawn);
    EXPECT_EQ(Title(), "Vorl - loaded other.vorl");
    // Undone as a drop is.
    Command(CmdUndo);
    EXPECT_STREQ(SceneFileName, DEFAULT_SCENE_FILE_NAME);
}

TEST_F(FileCommandsTest, OpenRefusesWhatADropRefusesAndACancelDoesNothing)
{
    std::ofstream("notes.txt") << "just text\n";
    std::vector<uint8_t> before = Scene();
    const struct {
        const char *chosen;
        const char *title;
    } cases[] = {
        {"notes.txt", "Vorl - notes.txt not loaded: not a scene file"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        ResetTitleNote();
        Headless.title[0] = 0;
        Choose(c.chosen);
        Command(CmdOpen);
        EXPECT_EQ(Title().substr(0, strlen(c.title)), c.title);
        EXPECT_EQ(Title().empty(), c.chosen[0] == 0);
        EXPECT_STREQ(SceneFileName, DEFAULT_SCENE_FILE_NAME);
        EXPECT_TRUE(Scene() == before);
    }
}

TEST_F(FileCommandsTest, SaveAsWritesTheSceneAndMakesTheNewNameItsFile)
{
    Stroke(WM_LBUTTONDOWN, 100, 160, 200);
    Choose("kept.vorl");
    Command(CmdSaveAs);
    EXPECT_EQ(Headless.chooseKind, ChooseFileToSave);
    EXPECT_STREQ(Headless.chooseSuggested, DEFAULT_SCENE_FILE_NAME);
    EXPECT_STREQ(SceneFileName, "kept.vorl");
    std::vector<uint8_t> image = Scene();
    EXPECT_EQ(FileText("kept.vorl"), std::string(image.begin(), image.end()));
    EXPECT_EQ(Title(), "Vorl - saved kept.vorl");
    // Saving now goes to the new file.
    Stroke(WM_LBUTTONDOWN, 100, 160, 240);
    Command(CmdSaveNow);
    image = Scene();
    EXPECT_EQ(FileText("kept.vorl"), std::string(image.begin(), image.end()));
}

// A name without an extension gets ".vorl", as desktop programs add their
// own; a name with one, even another, is kept. A dot in a folder's name or
// a leading one is no extension.
TEST_F(FileCommandsTest, SaveAsAddsTheScenesExtensionToANameWithoutOne)
{
    mkdir("dir.d", 0755);
    const struct {
        const char *typed;
        const char *saved;
    } cases[] = {
        {"bowls", "bowls.vorl"},
        {"bowls.vorl", "bowls.vorl"},
        {"bowls.scene", "bowls.scene"},
        {"dir.d/bowls", "dir.d/bowls.vorl"},
        {".hidden", ".hidden.vorl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        remove(c.saved);
        Choose(c.typed);
        Command(CmdSaveAs);
        EXPECT_STREQ(SceneFileName, c.saved);
        EXPECT_EQ(Title(), std::string("Vorl - saved ") + NameWithoutFolders(c.saved));
        std::vector<uint8_t> image = Scene();
        EXPECT_EQ(FileText(c.saved), std::string(image.begin(), image.end()));
    }
    EXPECT_EQ(Headless.askCount, 0);
    // The name with its extension must still fit.
    std::string longest(SceneNameSize - 3, 'n');
    Choose(longest.c_str());
    Command(CmdSaveAs);
    EXPECT_STREQ(SceneFileName, ".hidden.vorl");
    EXPECT_EQ(Title(), "Vorl - not saved: the name is longer than the system allows");
}

// The file the name comes to with its extension is replaced only when the
// player says so.
TEST_F(FileCommandsTest, SaveAsAsksBeforeAFileIsReplaced)
{
    std::ofstream("kept.vorl") << "the player's own\n";
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        Headless.askAnswer = answer;
        int asked = Headless.askCount;
        Choose("kept");
        Command(CmdSaveAs);
        EXPECT_EQ(Headless.askCount, asked + 1);
        EXPECT_STREQ(Headless.askText, "A file of that name exists. Replace it?");
        EXPECT_STREQ(SceneFileName, answer ? "kept.vorl" : DEFAULT_SCENE_FILE_NAME);
        EXPECT_EQ(FileText("kept.vorl") == "the player's own\n", answer == 0);
    }
}

TEST_F(FileCommandsTest, ASaveAsThatFailsKeepsTheFileTheSceneHad)
{
    mkdir("folder.vorl", 0755);
    Choose("folder.vorl");
    Command(CmdSaveAs);
    EXPECT_EQ(Headless.messageBoxCount, 1);
    EXPECT_STREQ(SceneFileName, DEFAULT_SCENE_FILE_NAME);

    Choose("");
    Command(CmdSaveAs);
    EXPECT_EQ(Headless.messageBoxCount, 1);
    EXPECT_STREQ(SceneFileName, DEFAULT_SCENE_FILE_NAME);
}

}  // namespace
