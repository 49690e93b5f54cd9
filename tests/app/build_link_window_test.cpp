// Build links in the window: "Copy build link" puts the scene's link on
// the clipboard; pasting one opens its scene into a new file beside the
// player's, never over a file, and Undo brings the player's scene and
// file back; junk is refused and changes nothing.
#include "capture_fixture.h"
#include <string>
#include <sys/stat.h>
#include "app/commands/undo.h"
#include "app/input/build_link_commands.h"
#include "scene/build_link.h"

namespace {

// Reads the file one byte at a time; a file that cannot be opened gives an empty vector, so
// comparing it with the expected bytes fails the check instead of stopping the test.
std::vector<uint8_t> ReadBytes(const char *name)
{
    std::vector<uint8_t> bytes;
    FILE *file = fopen(name, "rb");
    for (int c; file && (c = getc(file)) != EOF;)
        bytes.push_back((uint8_t)c);
    if (file)
        fclose(file);
    return bytes;
}

class BuildLinkWindowTest : public CaptureTest {
protected:
    // Puts the text on the headless clipboard and sends Ctrl+V; pumping the events lets the paste
    // be handled before this returns.
    static void Paste(const std::string &text)
    {
        memcpy(Headless.clipboard, text.data(), text.size());
        Headless.clipboardLength = text.size();
        SendWindowMessage(WM_KEYDOWN, MakeKeyParam('V', KeyControl), 0);
        PumpEvents();
    }

    // The clipboard is read by its stored length, not up to a terminating zero.
    static std::string Copied()
    {
        Command(CmdCopyBuildLink);
        return std::string(Headless.clipboard, Headless.clipboardLength);
    }

    // Decodes the link itself into a scene image, cut down to the size ReadBuildLink reports; the
    // refusal reason is ignored here.
    static std::vector<uint8_t> Opened(const std::string &link)
    {
        std::vector<uint8_t> image(SceneImageMaxSize);
        char why[BuildLinkReasonSize];
        image.resize(ReadBuildLink(link.data(), link.size(), image.data(), why, sizeof why));
        return image;
    }

    // lstat counts a link whose target is missing as present too.
    static bool Exists(const char *name)
    {
        struct stat entry;
        return lstat(name, &entry) == 0;
    }
};

TEST_F(BuildLinkWindowTest, APastedLinkOpensIntoItsOwnFileAndUndoGoesBack)
{
    // With no page address set, the copied link is expected to begin with the bare "#b=" fragment.
    unsetenv("VORL_PAGE_URL");
    // Draws sand and lets it fall, so the player's scene differs from a new one and Undo has
    // something to restore.
    Stroke(WM_LBUTTONDOWN, 40, 120, 200);
    RunSimulation(200);
    // Changed before copying so the test can check that the paste leaves this setting as it was.
    Settings.sandKind2 = 3;
    std::string link = Copied();
    ASSERT_EQ(link.rfind("#b=", 0), 0u) << link.substr(0, 40);
    EXPECT_EQ(std::string(Headless.title).rfind("Vorl - build link copied (", 0), 0u) << Headless.title;
    // Taken before the paste; Undo must bring back exactly these bytes.
    std::vector<uint8_t> player = Scene();
    std::vector<uint8_t> opened = Opened(link);
    ASSERT_FALSE(opened.empty());

    // A file of the first name is there already: it is never written over.
    FILE *kept = fopen("build-link.vorl", "wb");
    ASSERT_NE(kept, nullptr);
    fputs("keep", kept);
    fclose(kept);
    Paste(link);
    EXPECT_STREQ(SceneFileName, "build-link-2.vorl");
    EXPECT_EQ(std::string(Headless.title), "Vorl - build link opened as build-link-2.vorl");
    EXPECT_EQ(Scene(), opened);
    EXPECT_EQ(ReadBytes("build-link-2.vorl"), opened);
    EXPECT_EQ(ReadBytes("build-link.vorl"), std::vector<uint8_t>({'k', 'e', 'e', 'p'}));
    // The paste writes only the new file, and Default.vorl is expected to hold the player's scene.
    EXPECT_EQ(ReadBytes("Default.vorl"), player);
    EXPECT_EQ(Settings.sandKind2, 3);

    // The player's scene, its file and its settings come back with Undo.
    Command(CmdUndo);
    EXPECT_STREQ(SceneFileName, "Default.vorl");
    EXPECT_EQ(Scene(), player);
    EXPECT_EQ(ReadBytes("Default.vorl"), player);
}

TEST_F(BuildLinkWindowTest, TheNewFileStandsBesideThePlayersInItsFolder)
{
    // The player's file is inside a subfolder, so the new file must go there and not in the
    // working folder.
    ASSERT_EQ(mkdir("scenes", 0700), 0);
    ASSERT_TRUE(SetSceneFileName("scenes/mine.vorl"));
    std::string link = Copied();
    Paste(link);
    EXPECT_STREQ(SceneFileName, "scenes/build-link.vorl");
    EXPECT_TRUE(Exists("scenes/build-link.vorl"));
    EXPECT_TRUE(Exists("scenes/mine.vorl"));
    EXPECT_FALSE(Exists("build-link.vorl"));
}

TEST_F(BuildLinkWindowTest, RefusedLinksChangeNothing)
{
    std::string link = Copied();
    // The cut link is matched only up to "not opened: ", so any reason passes.
    const struct {
        const char *what;
        std::string text;
        const char *title;
    } cases[] = {
        {"junk", "#b=hello-not-a-build", "Vorl - build link not opened: no build link"},
        {"cut", link.substr(0, link.size() / 2), "Vorl - build link not opened: "},
        {"a page with it", "https://example.org/#b=", "Vorl - build link not opened: no build link: it holds no code"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> before = Scene();
        Paste(c.text);
        EXPECT_EQ(std::string(Headless.title).rfind(c.title, 0), 0u) << Headless.title;
        EXPECT_NE(BuildLinkRefusal(), nullptr);
        EXPECT_EQ(Scene(), before);
        EXPECT_STREQ(SceneFileName, "Default.vorl");
        EXPECT_FALSE(Exists("build-link.vorl"));
        // A refused paste leaves no step to undo.
        EXPECT_FALSE(UndoStep());
    }
}

}  // namespace
