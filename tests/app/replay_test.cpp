// Replays: random sessions run through the real frame cycle, saved with
// "Save replay", then played back to the scene the window saved on
// closing; and replay files that are cut or damaged, refused whole.
#include "capture_fixture.h"
#include <dirent.h>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <string>
#include "app/commands/play_commands.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"
#include "app/scenes/session_answers.h"
#include "app/start/frame_cycle.h"
#include "app/input/shortcuts.h"
#include "display/session.h"
#include "scene/checksum.h"
#include "sim/grains.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string &name, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}

// The one replay file in the current folder, "" when there is none or more.
std::string ReplayInFolder()
{
    std::string found;
    int count = 0;
    DIR *folder = opendir(".");
    while (dirent *entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() > 11 && name.compare(name.size() - 11, 11, ".vorlreplay") == 0) {
            found = name;
            count++;
        }
    }
    closedir(folder);
    return count == 1 ? found : "";
}

// The scene file written last: a dropped file becomes the one that
// closing saves to.
std::string LastSaved()
{
    std::string newest;
    timespec newestTime = {0, 0};
    for (const char *name : {"Default.vorl", "drop.vorl"}) {
        struct stat entry;
        if (stat(name, &entry) != 0)
            continue;
        const timespec &t = entry.st_mtim;
        if (newest.empty() || t.tv_sec > newestTime.tv_sec
            || (t.tv_sec == newestTime.tv_sec && t.tv_nsec > newestTime.tv_nsec)) {
            newest = name;
            newestTime = t;
        }
    }
    return newest;
}

// Plays the loaded replay to its end, as vorl-sim does.
void PlayToEnd()
{
    BeginReplay();
    PlayReplayToEnd(nullptr);
}

// A player at random, fed into the running frame cycle by a timed message:
// each turn posts a few inputs and asks for the next turn a little later.
struct SessionScript {
    uint32_t state;
    int turnsLeft;
    int dragButton;  // 0, MK_LBUTTON or MK_RBUTTON
    int x, y;
    bool gifAtEnd;
};
SessionScript Script;

int Random(int range)
{
    Script.state = Script.state * 1103515245u + 12345u;
    return (int)((Script.state >> 16) % (uint32_t)range);
}

void Post(uint32_t message, uint32_t wParam, int32_t lParam = 0)
{
    PostWindowMessage(message, wParam, lParam);
}

void PostCommand(int command)
{
    Post(WM_SYSCOMMAND, (uint32_t)command);
}

// Commands that change the scene or the settings, and some that do not.
// "No wait" is left out: it never lets the headless clock run.
const int ScriptCommands[] = {
    CmdSpeedBase + 0, CmdSpeedBase + 1, CmdSpeedBase + 2, CmdSpeedBase + 3, CmdPause, CmdStepFrame,
    CmdStepFrame, CmdUndo, CmdRedo, CmdPenBase + 0, CmdPenBase + 2, CmdEraserBase + 0, CmdEraserBase + 1,
    CmdSand1Base + 2, CmdSand1Base + 4, CmdSand2Base + 1, CmdSand2Base + 3, CmdDrawingOn, CmdClear,
    CmdZoomIn, CmdZoomOut, CmdAbout, CmdSaveNow,
};
const int ScriptCommandCount = sizeof ScriptCommands / sizeof ScriptCommands[0];

void PostDragInput()
{
    if (!Script.dragButton) {
        Script.dragButton = Random(2) ? MK_LBUTTON : MK_RBUTTON;
        Script.x = Random(FieldWidth + 10) - 5;
        Script.y = Random(FieldHeight + 10) - 5;
        Post(Script.dragButton == MK_LBUTTON ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, (uint32_t)Script.dragButton,
             MakePointParam(Script.x, Script.y));
        return;
    }
    int r = Random(40);
    if (r == 0) {
        Post(Script.dragButton == MK_LBUTTON ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MakePointParam(Script.x, Script.y));
        Script.dragButton = 0;
        return;
    }
    Script.x += Random(13) - 6;
    Script.y += Random(13) - 6;
    // Now and then the release went elsewhere: a move without the button.
    uint32_t held = r == 1 ? 0u : (uint32_t)Script.dragButton;
    Post(WM_MOUSEMOVE, held, MakePointParam(Script.x, Script.y));
    if (!held)
        Script.dragButton = 0;
}

void PostOneInput()
{
    int r = Random(100);
    if (r < 60) {
        PostDragInput();
    } else if (r < 66) {
        Post(WM_MOUSEMOVE, 0, MakePointParam(Random(FieldWidth), Random(FieldHeight)));
    } else if (r < 86) {
        PostCommand(ScriptCommands[Random(ScriptCommandCount)]);
    } else if (r < 90) {
        // The keys: Space, "." and Ctrl+Z become their commands.
        static const uint32_t keys[] = {MakeKeyParam(VK_SPACE, 0), MakeKeyParam(VK_OEM_PERIOD, 0),
                                        MakeKeyParam('Z', KeyControl)};
        Post(WM_KEYDOWN, keys[Random(3)]);
    } else if (r < 94) {
        // The menu's modal loop: no frame runs while it is open, and its
        // choice comes as a command afterwards.
        Headless.popupChoice = Random(3) ? ScriptCommands[Random(ScriptCommandCount)] : 0;
        Post(WM_SYSCOMMAND, SC_KEYMENU);
    } else if (r < 96) {
        uint32_t drop = DropStoreFiles(Random(4) ? "drop.vorl" : "missing.vorl");
        Post(WM_DROPFILES, drop);
    } else if (r < 97) {
        PostCommand(CmdRecordGif);
    }
}

int32_t OnScriptTurn(WindowHandle, uint32_t, uint32_t, int32_t)
{
    if (--Script.turnsLeft <= 0) {
        if (Script.gifAtEnd && !GifRecording.active)
            PostCommand(CmdRecordGif);
        Post(WM_KEYDOWN, MakeKeyParam(VK_F9, 0));
        Post(WM_CLOSE, 0);
        return 0;
    }
    int inputs = 1 + Random(6);
    for (int i = 0; i < inputs; i++)
        PostOneInput();
    HeadlessPostAt(Headless.ticks + (uint32_t)Random(120), WM_COMMAND, 0, 0);
    return 0;
}

class ReplayTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        ResetReplayJournal();
        ResetReplayPlayer();
        JournalTiming.startEveryMs = JournalStartEveryMs;
    }

    void TearDown() override
    {
        JournalTiming.startEveryMs = JournalStartEveryMs;
        CaptureTest::TearDown();
    }

    // A session at random through RunFrames in a child process, ended by
    // F9 and the close, which saves "Default.vorl".
    static void RunSession(uint32_t seed, int turns, uint32_t startEveryMs, bool gifAtEnd)
    {
        EXPECT_EXIT(RunSessionChild(seed, turns, startEveryMs, gifAtEnd), ::testing::ExitedWithCode(0), "");
    }

    [[noreturn]] static void RunSessionChild(uint32_t seed, int turns, uint32_t startEveryMs, bool gifAtEnd)
    {
        Script = SessionScript{seed, turns, 0, 0, 0, gifAtEnd};
        JournalTiming.startEveryMs = startEveryMs;
        Settings.speed = 2;
        Play.resumeSpeed = 2;
        WriteSceneFile("drop.vorl");
        SeedRandom(seed);
        RegisterMessageHandler(WM_COMMAND, OnScriptTurn);
        HeadlessPostAt(Headless.ticks + 10, WM_COMMAND, 0, 0);
        RunFrames();
    }
};
using ReplayDeathTest = ReplayTest;

// Each session replays to the scene saved on closing, byte for byte. A
// short keeping time makes the journal let its oldest inputs go, so that
// the replay begins at a later start with undo steps kept from before.
TEST_F(ReplayDeathTest, RandomSessionsReplayToTheSceneSavedOnClosing)
{
    const struct {
        uint32_t seed;
        int turns;
        uint32_t startEveryMs;
        bool gifAtEnd;
    } cases[] = {
        {1, 400, JournalStartEveryMs, true},
        {2, 400, JournalStartEveryMs, false},
        {3, 600, 3000, false},
        {4, 600, 5000, true},
        {5, 300, JournalStartEveryMs, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        ASSERT_EQ(system("rm -f ./*.vorlreplay ./*.vorl"), 0);
        RunSession(c.seed, c.turns, c.startEveryMs, c.gifAtEnd);
        std::string name = ReplayInFolder();
        ASSERT_NE(name, "");
        std::vector<uint8_t> closed = ReadAll(LastSaved());
        ASSERT_FALSE(closed.empty());
        // A fresh scene here would differ: "Clear" must replay the scene
        // the session built, not one built from this folder's files.
        const std::string script = "BOX 50 100 200 200 1\n";
        WriteAll("init.txt", std::vector<uint8_t>(script.begin(), script.end()));
        BuildNewScene();
        ASSERT_TRUE(LoadReplayFile(name.c_str())) << ReplayFailureReason();
        if (c.startEveryMs != JournalStartEveryMs) {
            EXPECT_GT(ReplayFile.startFrame, 0u) << "the replay begins at a later start";
        }
        PlayToEnd();
        EXPECT_TRUE(Scene() == closed) << "replay " << name << " of " << ReplayFile.length << " bytes, frames "
                                       << ReplayFile.startFrame << "-" << ReplayFile.endFrame << ", "
                                       << ReplayFile.inputCount << " inputs";
        remove("init.txt");
    }
}

// Cut or damaged anywhere, a replay is refused whole; a damage that keeps
// the checksum right is still found by the checks of what it holds.
TEST_F(ReplayDeathTest, CutAndDamagedReplaysAreRefused)
{
    RunSession(7, 120, JournalStartEveryMs, false);
    std::string name = ReplayInFolder();
    ASSERT_NE(name, "");
    const std::vector<uint8_t> good = ReadAll(name);
    ReplayFileRecord info;
    ASSERT_TRUE(CheckReplay(good.data(), good.size(), info)) << ReplayFailureReason();
    ASSERT_GT(info.inputCount, 0);

    auto withChecksum = [](std::vector<uint8_t> bytes) {
        uint32_t crc = Crc32(bytes.data(), bytes.size() - ReplayChecksumSize);
        for (int i = 0; i < 4; i++)
            bytes[bytes.size() - 4 + (size_t)i] = (uint8_t)(crc >> (8 * i));
        return bytes;
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a replay"});
    cases.push_back({"magic only", std::vector<uint8_t>(good.begin(), good.begin() + ReplayMagicSize), "header"});
    for (size_t keep : {good.size() / 2, good.size() - 1}) {
        cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + (long)keep), "header says"});
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte more", longer, "header says"});
    for (size_t at : {(size_t)ReplayHeaderSize + 3, info.startAt + info.startLength / 2, info.inputAt + 1,
                      good.size() - 1}) {
        std::vector<uint8_t> damaged = good;
        damaged[at] ^= 0x40;
        cases.push_back({"damaged", damaged, "checksum"});
    }
    std::vector<uint8_t> version = good;
    version[ReplayMagicSize] = 2;
    cases.push_back({"version 2", withChecksum(version), "version"});
    std::vector<uint8_t> start = good;
    start[info.startAt + 4 * 6] = 0;  // the speed Pause resumes: 0 is never kept
    cases.push_back({"start out of range", withChecksum(start), "start"});
    std::vector<uint8_t> end = good;
    end[good.size() - ReplayChecksumSize - 1] = InputLeftDown;  // the end's kind
    cases.push_back({"no end", withChecksum(end), "input"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CheckReplay(c.bytes.data(), c.bytes.size(), info));
        EXPECT_EQ(info.loaded, 0);
        EXPECT_NE(std::string(ReplayFailureReason()).find(c.reason), std::string::npos) << ReplayFailureReason();
    }
    // Loading a refused file changes nothing of the scene.
    std::vector<uint8_t> before = Scene();
    WriteAll("cut.vorlreplay", cases[2].bytes);
    EXPECT_FALSE(LoadReplayFile("cut.vorlreplay"));
    EXPECT_EQ(Scene(), before);
}

// A replay of the scene as it is, with one stroke, written to name.
void WriteShortReplay(const char *name)
{
    StartReplayJournal(0);
    SetDispatchObserver(ObserveDispatch);
    SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(40, 200));
    for (int x = 40; x <= 80; x += 2)
        SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(x, 200));
    SendWindowMessage(WM_LBUTTONUP, 0, MakePointParam(80, 200));
    RunSimulationFrame(true);
    CountJournalFrame();
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WriteJournalReplay(file));
    fclose(file);
    ResetReplayJournal();
}

// A dropped replay is opened to play, and nothing is saved nor becomes the
// scene file; a dropped file that is no whole replay is refused with a
// note, and nothing changes.
TEST_F(ReplayTest, ADroppedReplayIsOpenedWithoutSavingAndACutOneIsRefused)
{
    AnswerSession();
    WriteShortReplay("short.vorlreplay");
    std::vector<uint8_t> bytes = ReadAll("short.vorlreplay");
    WriteAll("cut.vorlreplay", std::vector<uint8_t>(bytes.begin(), bytes.end() - 9));
    struct {
        const char *name;
        int pending;
        const char *title;
    } cases[] = {
        {"short.vorlreplay", 1, "Vorl"},
        {"cut.vorlreplay", 0, "Vorl - replay not played: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetReplayPlayer();
        ResetTitleNote();
        SetWindowTitle("Vorl");
        std::vector<uint8_t> before = Scene();
        Drop(c.name);
        EXPECT_EQ(ReplayPlayer.pending, c.pending);
        EXPECT_EQ(Scene(), before);
        EXPECT_STREQ(SceneFileName, DEFAULT_SCENE_FILE_NAME);
        EXPECT_NE(access(DEFAULT_SCENE_FILE_NAME, F_OK), 0) << "nothing is saved";
        EXPECT_EQ(std::string(Headless.title).rfind(c.title, 0), 0u) << Headless.title;
        // What the page tells of the drop: nothing for a replay that plays,
        // the reason for one that does not.
        const char *refusal = Session.dropRefusal(c.name);
        if (c.pending)
            EXPECT_EQ(refusal, nullptr) << refusal;
        else
            EXPECT_NE(std::string(refusal ? refusal : "").find("bytes where the header says"), std::string::npos)
                << (refusal ? refusal : "null");
    }
}

// Playing ends at the player's own press, key, command, drop or drag, and
// not at the replay's own inputs nor at a plain move of the pointer.
TEST_F(ReplayTest, ThePlayersOwnInputEndsThePlaying)
{
    const struct {
        uint32_t message, wParam;
        bool injected;
        int playing;
    } cases[] = {
        {WM_MOUSEMOVE, 0, false, 1},
        {WM_PAINT, 0, false, 1},
        {WM_LBUTTONDOWN, MK_LBUTTON, true, 1},
        {WM_SYSCOMMAND, CmdPause, true, 1},
        {WM_LBUTTONDOWN, MK_LBUTTON, false, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, false, 0},
        {WM_MOUSEMOVE, MK_RBUTTON, false, 0},
        {WM_KEYDOWN, VK_SPACE, false, 0},
        {WM_SYSCOMMAND, CmdPenBase, false, 0},
        {WM_DROPFILES, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " injected " << c.injected);
        ReplayPlayer.playing = 1;
        ReplayPlayer.injecting = c.injected;
        EndPlayingOnOwnInput(c.message, c.wParam);
        EXPECT_EQ(ReplayPlayer.playing, c.playing);
    }
    ReplayPlayer.injecting = 0;
}

// Inputs that carry scenes, one after the other in one frame, each play
// with their own scene: an undo after them shows the scene of the first.
TEST_F(ReplayTest, ScenesOfInputsInOneFrameStayApart)
{
    Settings.speed = 2;
    RunSimulation(30);
    WriteSceneFile("drop.vorl");
    StartReplayJournal(0);
    SetDispatchObserver(ObserveDispatch);
    Stroke(WM_LBUTTONDOWN, 40, 90, 200);
    Command(CmdClear);
    Drop("drop.vorl");
    Command(CmdUndo);
    RunSimulationFrame(true);
    CountJournalFrame();
    std::vector<uint8_t> recorded = Scene();
    FILE *file = fopen("two.vorlreplay", "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteJournalReplay(file));
    fclose(file);
    ResetReplayJournal();
    BuildNewScene();
    ASSERT_TRUE(LoadReplayFile("two.vorlreplay")) << ReplayFailureReason();
    PlayToEnd();
    EXPECT_TRUE(Scene() == recorded);
}

}  // namespace
