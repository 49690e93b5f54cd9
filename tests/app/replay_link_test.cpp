// Links of replays: a replay's link, with an address or without, loads
// back to the same bytes; junk, a cut link, a bomb and a good code of
// something else are refused with a reason, the scene unchanged.
#include "capture_fixture.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link.h"
#include "app/replay/replay_link_commands.h"
#include "app/replay/replay_player.h"
#include "app/scenes/session_answers.h"
#include "display/pasted_text.h"
#include "display/session.h"

namespace {

// What a FILE * writer wrote, through a memory stream.
template <typename Writer>
std::string Written(Writer write)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    EXPECT_TRUE(write(out));
    fclose(out);
    std::string written(text, length);
    free(text);
    return written;
}

class ReplayLinkTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        ResetReplayJournal();
        ResetReplayPlayer();
    }

    // The replay of a stroke over the new scene.
    static std::string StrokeReplay()
    {
        StartReplayJournal(0);
        SetDispatchObserver(ObserveDispatch);
        Stroke(WM_LBUTTONDOWN, 40, 90, 200);
        RunSimulationFrame(true);
        CountJournalFrame();
        std::string bytes = Written([](FILE *out) { return WriteJournalReplay(out); });
        SetDispatchObserver(nullptr);
        ResetReplayJournal();
        return bytes;
    }

    static std::string Link(const std::string &bytes, const char *address)
    {
        return Written([&](FILE *out) {
            return WriteReplayLink((const uint8_t *)bytes.data(), bytes.size(), address, out);
        });
    }

    static bool Load(const std::string &text) { return LoadReplayLink(text.data(), text.size()); }
};

TEST_F(ReplayLinkTest, PageAddressesAreHttpWithAHostAndNoFragment)
{
    const struct {
        const char *address;
        const char *reason;  // nullptr: taken
    } cases[] = {
        {"https://example.org/vorl/", nullptr},
        {"http://localhost:8000/index.html?x=1", nullptr},
        {"HTTPS://Example.org", nullptr},
        {"", "not an http"},
        {"ftp://example.org/", "not an http"},
        {"file:///home/vorl/index.html", "not an http"},
        {"https:///path", "no host"},
        {"https://", "no host"},
        {"https://example.org/#top", "fragment"},
        {"https://example.org/a b", "spaces"},
        {"https://example.org/\t", "spaces"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        char reason[ReplayLinkReasonSize] = "";
        EXPECT_EQ(CheckPageAddress(c.address, reason, sizeof reason), c.reason == nullptr);
        if (c.reason) {
            EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
        }
    }
    std::string longest = "https://example.org/" + std::string(PageAddressMaxSize - 20, 'a');
    EXPECT_TRUE(CheckPageAddress(longest.c_str(), nullptr, 0));
    EXPECT_FALSE(CheckPageAddress((longest + "a").c_str(), nullptr, 0));
}

// The link and the fragment alone, as copied from a chat with spaces and
// line breaks around it, load the replay's own bytes and then play.
TEST_F(ReplayLinkTest, ALinkLoadsTheReplaysOwnBytes)
{
    const std::string bytes = StrokeReplay();
    ASSERT_GT(bytes.size(), (size_t)ReplayHeaderSize);
    const std::string withAddress = Link(bytes, "https://example.org/vorl/");
    const std::string fragment = Link(bytes, nullptr);
    ASSERT_EQ(fragment.rfind(REPLAY_LINK_MARK, 0), 0u);
    EXPECT_EQ(withAddress, "https://example.org/vorl/" + fragment);
    for (const std::string &text : {withAddress, fragment, "  \r\n" + withAddress + "\n", "\t" + fragment + " "}) {
        SCOPED_TRACE(text.substr(0, 40));
        ASSERT_TRUE(Load(text)) << ReplayLinkFailureReason();
        EXPECT_EQ(ReplayFile.loaded, 1);
        EXPECT_EQ(std::string((const char *)ReplayBytes, ReplayFile.length), bytes);
    }
    BeginReplay();
    EXPECT_GT(PlayReplayToEnd(nullptr), 0);
}

TEST_F(ReplayLinkTest, JunkCutLinksAndBombsAreRefusedAndTheSceneStays)
{
    const std::string bytes = StrokeReplay();
    const std::string link = Link(bytes, "https://example.org/");
    std::string damaged = bytes;
    damaged[bytes.size() / 2] ^= 0x10;
    const std::string zeros(ReplayFileMaxBytes + 1, '\0');
    const std::string bomb = Link(zeros, nullptr);
    ASSERT_LT(bomb.size(), 16000u);
    const struct {
        const char *what;
        std::string text;
        const char *reason;
    } cases[] = {
        {"empty", "", "no \"#r=\""},
        {"no mark", "https://example.org/vorl/", "no \"#r=\""},
        {"another fragment first", "https://example.org/#top#r=AAAA", "does not begin"},
        {"nothing after the mark", "https://example.org/#r=", "no code"},
        {"junk", "#r=hello, world", "(',')"},
        {"junk of base64url characters", "#r=hello-not-a-replay", "no replay link: its code holds no replay"},
        {"cut", link.substr(0, link.size() * 2 / 3), ""},
        {"bomb", bomb, "more than"},
        {"damaged replay", Link(damaged, nullptr), "the replay in it: checksum"},
        {"a code of no replay", Link("a scene? no", nullptr), "the replay in it: not a replay"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> before = Scene();
        EXPECT_FALSE(Load(c.text));
        EXPECT_EQ(ReplayFile.loaded, 0);
        EXPECT_NE(ReplayLinkFailureReason()[0], 0);
        EXPECT_NE(std::string(ReplayLinkFailureReason()).find(c.reason), std::string::npos)
            << ReplayLinkFailureReason();
        EXPECT_EQ(Scene(), before);
    }
}

// "Copy replay link" puts the session's link on the clipboard, after the
// address in VORL_PAGE_URL when it is set and good, else the page's own;
// the paste key plays what it holds, and a refused paste leaves
// everything as it was.
TEST_F(ReplayLinkTest, CopiedLinksPasteBackAndJunkIsRefused)
{
    StartReplayJournal(0);
    SetDispatchObserver(ObserveDispatch);
    Stroke(WM_LBUTTONDOWN, 40, 90, 200);
    RunSimulationFrame(true);
    CountJournalFrame();
    const std::string longPage = "https://example.org/" + std::string(PageAddressMaxSize, 'a');
    const struct {
        const char *address;  // nullptr: unset
        const char *page;     // the page's own address
        const char *begins;   // nullptr: nothing copied
        const char *title;
    } copies[] = {
        {nullptr, "", "#r=", "Vorl - replay link copied ("},
        {"", "", "#r=", "Vorl - replay link copied ("},
        {"https://example.org/vorl/", "", "https://example.org/vorl/#r=", "Vorl - replay link copied ("},
        {"https://example.org/#top", "", nullptr, "Vorl - replay link not copied: VORL_PAGE_URL: it has a fragment"},
        {nullptr, "http://127.0.0.1:8000/index.html", "http://127.0.0.1:8000/index.html#r=", "Vorl - replay link copied ("},
        {"", "http://127.0.0.1:8000/", "http://127.0.0.1:8000/#r=", "Vorl - replay link copied ("},
        {"https://example.org/vorl/", "http://127.0.0.1:8000/", "https://example.org/vorl/#r=",
         "Vorl - replay link copied ("},
        {nullptr, longPage.c_str(), nullptr, "Vorl - replay link not copied: the page's address: longer than"},
    };
    for (const auto &c : copies) {
        SCOPED_TRACE(std::string(c.address ? c.address : "unset") + " on " + std::string(c.page).substr(0, 40));
        snprintf(Headless.pageAddress, sizeof Headless.pageAddress, "%s", c.page);
        if (c.address)
            setenv("VORL_PAGE_URL", c.address, 1);
        else
            unsetenv("VORL_PAGE_URL");
        int copies = Headless.copyCount;
        Command(CmdCopyReplayLink);
        EXPECT_EQ(std::string(Headless.title).rfind(c.title, 0), 0u) << Headless.title;
        EXPECT_EQ(Headless.copyCount, copies + (c.begins ? 1 : 0));
        if (c.begins) {
            std::string copied(Headless.clipboard, Headless.clipboardLength);
            EXPECT_EQ(copied.rfind(c.begins, 0), 0u) << copied.substr(0, 40);
            ASSERT_TRUE(Load(copied)) << ReplayLinkFailureReason();
        }
    }
    unsetenv("VORL_PAGE_URL");
    Headless.pageAddress[0] = 0;
    Command(CmdCopyReplayLink);
    const std::string link(Headless.clipboard, Headless.clipboardLength);
    ResetReplayPlayer();
    const struct {
        const char *what;
        std::string text;
        int pending;
        const char *title;
    } pastes[] = {
        {"junk", "#r=no link at all", 0, "Vorl - replay not played: no replay link: character"},
        {"empty", "", 0, "Vorl - replay not played: the clipboard holds no text"},
        {"the copied link", link, 1, ""},
    };
    for (const auto &c : pastes) {
        SCOPED_TRACE(c.what);
        ResetTitleNote();
        SetWindowTitle("Vorl");
        memcpy(Headless.clipboard, c.text.data(), c.text.size());
        Headless.clipboardLength = c.text.size();
        std::vector<uint8_t> before = Scene();
        SendWindowMessage(WM_KEYDOWN, MakeKeyParam('V', KeyControl), 0);
        PumpEvents();
        EXPECT_EQ(ReplayPlayer.pending, c.pending);
        EXPECT_EQ(Scene(), before);
        EXPECT_EQ(std::string(Headless.title).rfind(c.title, 0), 0u) << Headless.title;
    }
}

// A link in the page's address comes as a paste from it: the page is told
// why one was not played, naming the link rather than the clipboard, and
// a later link that plays clears the reason. A link that is checked says
// so on the field first.
TEST_F(ReplayLinkTest, PageLinksTellWhyTheyWereNotPlayed)
{
    AnswerSession();
    const std::string link = Link(StrokeReplay(), "http://127.0.0.1:8000/");
    const struct {
        const char *what;
        std::string text;
        size_t length;       // more than the text: a text too long to keep
        const char *reason;  // nullptr: played
    } cases[] = {
        {"junk", "#r=no link at all", 0, "character 3"},
        {"empty", "", 0, "the link holds no text"},
        {"too long", "", PastedTextMaxSize + 1, "longer than the link of any replay"},
        // Past a megabyte, where texts were once cut off, and within the
        // longest link: read as a link.
        {"long junk", "#r=" + std::string(2 << 20, 'A') + "%", 0, "not base64url"},
        {"cut", link.substr(0, link.size() - 7), 0, "cut"},
        {"no mark", "http://127.0.0.1:8000/#s=AAAA", 0, "does not begin with"},
        {"the link", link, 0, nullptr},
        {"junk after a link that played", "#r=%%%", 0, "not base64url"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetReplayPlayer();
        std::vector<uint8_t> before = Scene();
        char *room = nullptr;
        size_t length = c.length ? c.length : c.text.size();
        uint32_t text = PastedTextMakeRoom(length, &room);
        ASSERT_EQ(room == nullptr, length > PastedTextMaxSize);
        if (room)
            memcpy(room, c.text.data(), c.text.size());
        Headless.fieldNote[0] = 0;
        SendWindowMessage(WM_PASTE, text, PastedFromPageAddress);
        // A link checked was announced by a present before the work.
        EXPECT_EQ(std::string(Headless.fieldNote), c.length == 0 && !c.text.empty() ? "Checking the link\u2026" : "");
        const char *refusal = Session.pasteRefusal();
        if (c.reason) {
            ASSERT_NE(refusal, nullptr);
            EXPECT_NE(std::string(refusal).find(c.reason), std::string::npos) << refusal;
            EXPECT_EQ(ReplayPlayer.pending, 0);
        } else {
            EXPECT_EQ(refusal, nullptr) << refusal;
            EXPECT_EQ(ReplayPlayer.pending, 1);
        }
        EXPECT_EQ(Scene(), before);
        size_t left = 1;
        EXPECT_EQ(PastedText(text, &left), nullptr) << "the text is let go";
    }
}

// A link dropped as text plays; text that names a file here is a file.
TEST_F(ReplayLinkTest, ADroppedLinkPlaysUnlessAFileHasItsName)
{
    const std::string link = Link(StrokeReplay(), "https://example.org/");
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "a file of that name" : "no file");
        ResetReplayPlayer();
        const std::string name = file ? "#r=AAAA" : link;
        if (file) {
            FILE *named = fopen(name.c_str(), "wb");
            ASSERT_NE(named, nullptr);
            fclose(named);
        }
        uint32_t drop = DropStoreFiles(name.c_str());
        uint32_t text = PastedTextStore(name.data(), name.size());
        SendWindowMessage(WM_DROPFILES, drop, (int32_t)text);
        EXPECT_EQ(ReplayPlayer.pending, file ? 0 : 1);
        size_t length = 1;
        EXPECT_EQ(PastedText(text, &length), nullptr) << "the text is let go";
        EXPECT_EQ(DropFileCount(drop), 0) << "the drop is finished";
    }
}

}  // namespace
