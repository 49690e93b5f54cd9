// Replays: random sessions run through the real frame cycle, saved with
// "Save replay", then played back to the scene the window saved on
// closing; and replay files that are cut or damaged, refused whole.
#include "capture_fixture.h"
#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>
#include <fstream>
#include <iterator>
#include <string>
#include "app/commands/play_commands.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_state.h"
#include "replay_craft.h"
#include "app/commands/undo.h"
#include "app/commands/menu_ids.h"
#include "app/scenes/session_answers.h"
#include "app/start/frame_cycle.h"
#include "app/input/shortcuts.h"
#include "display/end_request.h"
#include "scene/checksum.h"
#include "scene/scene_script.h"
#include "display/session.h"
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

// VORL_KEEP_REPLAYS=FOLDER keeps each session's replay there: real
// replays for the replay fuzz targets' seeds.
void KeepReplay(const std::string &name, uint32_t seed)
{
    if (const char *keep = getenv("VORL_KEEP_REPLAYS"))
        WriteAll(std::string(keep) + "/session-" + std::to_string(seed) + ".vorlreplay", ReadAll(name));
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
    } else if (r < 99) {
        // The wheel steps the pen, or the eraser during its drag.
        Post(WM_MOUSEWHEEL, MakeWheelParam(Random(2) ? WheelDelta : -WheelDelta, (uint32_t)Script.dragButton),
             MakePointParam(Script.x, Script.y));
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

    static void WriteThreeStrokeReplay(const char *name);

    // The journal's replay of the session so far, as its file would hold it.
    static std::vector<uint8_t> JournalBytes()
    {
        std::vector<uint8_t> bytes(ReplayFileMaxBytes);
        bytes.resize(WriteJournalReplayBytes(bytes.data(), bytes.size()));
        return bytes;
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
        KeepReplay(name, c.seed);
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
    KeepReplay(name, 7);
    const std::vector<uint8_t> good = ReadAll(name);
    ReplayFileRecord info;
    ASSERT_TRUE(CheckReplay(good.data(), good.size(), info)) << ReplayFailureReason();
    ASSERT_GT(info.inputCount, 0);

    // Signed again by zlib, not by the checksum under test.
    auto withChecksum = [](std::vector<uint8_t> bytes) {
        uint32_t crc = (uint32_t)crc32(0L, bytes.data(), (uInt)(bytes.size() - ReplayChecksumSize));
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
    for (uint8_t number : {1, 3}) {
        std::vector<uint8_t> version = good;
        version[ReplayMagicSize] = number;
        cases.push_back({"another version", withChecksum(version), number == 1 ? "older Vorl" : "version 3"});
    }
    std::vector<uint8_t> start = good;
    start[info.startAt + 4 * 6] = 0;  // the speed Pause resumes: 0 is never kept
    cases.push_back({"start out of range", withChecksum(start), "start"});
    std::vector<uint8_t> end = good;
    // The end's kind, before its time.
    uint8_t time[PackMaxVarintBytes];
    end[good.size() - ReplayChecksumSize - PutVarint(time, sizeof time, info.endMs) - 1] = InputLeftDown;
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
    // The frame takes time, so that watching it does too, also at "No
    // wait" (a fresh scene's speed).
    Headless.ticks += 100;
    RunSimulationFrame(true);
    CountJournalFrame();
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WriteJournalReplay(file));
    fclose(file);
    ResetReplayJournal();
}

// An end request (a signal, the window lost) holds on no loop of its own
// until the frame cycle saves: a replay playing stops where it is, before
// another frame; a long init.txt stops between two lines, and the "Clear"
// it ran for keeps the scene it would have cleared, which is then saved.
TEST_F(ReplayTest, AnEndRequestStopsAReplayAndAClearWhereTheyAre)
{
    SceneScriptStop = EndRequested;
    for (const char *what : {"replay", "clear"}) {
        SCOPED_TRACE(what);
        ResetEndRequest();
        ResetReplayPlayer();
        Stroke(WM_LBUTTONDOWN, 40, 120, 200);
        std::vector<uint8_t> before = Scene();
        if (std::string(what) == "replay") {
            WriteShortReplay("short.vorlreplay");
            OpenReplayInWindow("short.vorlreplay");
            ASSERT_EQ(ReplayPlayer.pending, 1);
            for (int turn = 0; turn < 1000 && !ReplayPlayer.playing; turn++)
                ReplayTurn();
            ASSERT_EQ(ReplayPlayer.playing, 1);
            uint32_t frame = ReplayPlayer.frame;
            RequestEnd("ended for the test");
            ReplayTurn();
            EXPECT_EQ(ReplayPlayer.playing, 1) << "the replay ran on";
            EXPECT_EQ(ReplayPlayer.frame, frame) << "a frame ran after the end request";
        } else {
            std::ofstream script("init.txt");
            for (int i = 0; i < 2000; i++)
                script << "FILLBOX 10 10 300 300 1\n";
            script.close();
            RequestEnd("ended for the test");
            RunSceneScript();
            EXPECT_EQ(Scene(), before) << "the script drew after the end request";
            Command(CmdClear);
            EXPECT_EQ(Scene(), before) << "the cleared scene is not the one saved";
            remove("init.txt");
        }
    }
    SceneScriptStop = nullptr;
    ResetEndRequest();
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
        {"short.vorlreplay", 1, "Vorl - checking a replay"},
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

// While a replay plays, the viewer's pointer moves and releases never
// reach a handler, the watching keys are taken by the player, and a press,
// any other key, a command or a drop ends the playing and goes on to its
// handler. The replay's own inputs always go through.
TEST_F(ReplayTest, TheViewersInputIsTakenOrEndsThePlaying)
{
    const struct {
        uint32_t message, wParam;
        bool injected;
        int playing;
        bool taken;
    } cases[] = {
        {WM_MOUSEMOVE, 0, false, 1, true},
        {WM_MOUSEMOVE, MK_LBUTTON, false, 1, true},
        {WM_LBUTTONUP, 0, false, 1, true},
        {WM_RBUTTONUP, 0, false, 1, true},
        {WM_PAINT, 0, false, 1, false},
        {WM_SIZE, 0, false, 1, false},
        {WM_SETFOCUS, 0, false, 1, false},
        {WM_KILLFOCUS, 0, false, 1, false},
        {WM_KEYDOWN, VK_RIGHT, false, 1, true},
        {WM_KEYDOWN, VK_LEFT, false, 1, true},
        {WM_KEYDOWN, VK_END, false, 1, true},
        {WM_KEYDOWN, VK_SPACE, false, 1, true},
        {WM_LBUTTONDOWN, MK_LBUTTON, true, 1, false},
        {WM_MOUSEMOVE, 0, true, 1, false},
        {WM_SYSCOMMAND, CmdPause, true, 1, false},
        {WM_KEYDOWN, VK_ESCAPE, false, 0, true},
        {WM_KEYDOWN, MakeKeyParam(VK_SPACE, KeyControl), false, 0, false},
        {WM_KEYDOWN, VK_OEM_PERIOD, false, 0, false},
        {WM_LBUTTONDOWN, MK_LBUTTON, false, 0, false},
        {WM_RBUTTONDOWN, MK_RBUTTON, false, 0, false},
        {WM_SYSCOMMAND, CmdPenBase, false, 0, false},
        {WM_DROPFILES, 0, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " wParam " << c.wParam << " injected "
                                        << c.injected);
        ReplayPlayer.playing = 1;
        ReplayPlayer.injecting = c.injected;
        EXPECT_EQ(FilterViewerInput(c.message, c.wParam), c.taken);
        EXPECT_EQ(ReplayPlayer.playing, c.playing);
    }
    ReplayPlayer = ReplayPlayerRecord();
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


// Runs the window's replay turns until the replay stops, posting each key
// at its turn.
struct TurnKey {
    int turn;
    uint32_t key;
};

void WatchInWindow(const std::vector<TurnKey> &keys)
{
    for (int turn = 0; (ReplayPlayer.pending || ReplayPlayer.playing) && turn < 1000000; turn++) {
        for (const TurnKey &k : keys)
            if (k.turn == turn)
                PostWindowMessage(WM_KEYDOWN, k.key, 1);
        ReplayTurn();
    }
}

// Watched in the window, with the viewer's hand moving over it all along,
// pausing, changing the pace, going back to the start or running to the
// end, a replay ends at the very scene vorl-sim plays it to.
TEST_F(ReplayDeathTest, WatchingEndsAtTheScenePlayedWithoutAWindow)
{
    RunSession(11, 150, JournalStartEveryMs, false);
    std::string name = ReplayInFolder();
    ASSERT_NE(name, "");
    ASSERT_TRUE(LoadReplayFile(name.c_str())) << ReplayFailureReason();
    PlayToEnd();
    const std::vector<uint8_t> played = Scene();
    const struct {
        const char *what;
        std::vector<TurnKey> keys;
    } cases[] = {
        {"at 1x", {}},
        {"End", {{3, VK_END}}},
        {"Space twice, then End", {{2, VK_SPACE}, {5, VK_SPACE}, {9, VK_END}}},
        {"faster and slower", {{1, VK_RIGHT}, {2, VK_RIGHT}, {3, VK_RIGHT}, {30, VK_LEFT}, {60, VK_RIGHT}}},
        {"fastest", {{1, VK_RIGHT}, {1, VK_RIGHT}, {1, VK_RIGHT}, {1, VK_RIGHT}, {1, VK_RIGHT}}},
        {"Home twice, then End", {{1, VK_RIGHT}, {1, VK_RIGHT}, {20, VK_HOME}, {40, VK_HOME}, {60, VK_END}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetReplayPlayer();
        BuildNewScene();
        OpenReplayInWindow(name.c_str());
        ASSERT_EQ(ReplayPlayer.pending, 1);
        // The viewer's pointer over the window, held or not.
        for (int i = 0; i < 40; i++)
            PostWindowMessage(WM_MOUSEMOVE, i % 3 == 0 ? MK_LBUTTON : 0, MakePointParam(7 * i, 9 * i));
        PostWindowMessage(WM_LBUTTONUP, 0, 0);
        WatchInWindow(c.keys);
        EXPECT_EQ(ReplayPlayer.playing, 0);
        EXPECT_STREQ(Headless.title, "Vorl - replay ended");
        EXPECT_EQ(Headless.replayPlaying, 0);
        EXPECT_TRUE(Scene() == played);
    }
}

// Escape stops watching where the replay stands; the scene stays as it is.
TEST_F(ReplayTest, EscapeStopsWatchingAndLeavesTheScene)
{
    WriteShortReplay("short.vorlreplay");
    BuildNewScene();
    OpenReplayInWindow("short.vorlreplay");
    // Turn 0 checks; turn 1 starts and plays the stroke, then pauses.
    WatchInWindow({{1, VK_SPACE}, {2, VK_ESCAPE}});
    EXPECT_EQ(ReplayPlayer.playing, 0);
    EXPECT_STREQ(Headless.title, "Vorl - replay stopped");
    EXPECT_STREQ(SceneFileName, "short.vorl");
}

// The pace the title names once the replay runs (a paused replay's title
// says "paused"): Space resumes, the title is read, Space holds it again.
std::string PaceShown()
{
    SendWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
    std::string title = Headless.title;
    SendWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
    size_t comma = title.rfind(", ");
    return comma == std::string::npos ? title : title.substr(comma + 2);
}

// The paces Right (or Left) steps through from where the replay stands,
// one press each, until the title names "last" or 20 presses: each press
// must move the pace.
std::vector<std::string> PacesStepped(uint32_t key, const char *last)
{
    std::vector<std::string> seen = {PaceShown()};
    for (int press = 0; press < 20 && seen.back() != last; press++) {
        SendWindowMessage(WM_KEYDOWN, key, 1);
        seen.push_back(PaceShown());
        if (seen.back() == seen[seen.size() - 2]) {
            ADD_FAILURE() << "a press did not move the pace from " << seen.back();
            break;
        }
    }
    return seen;
}

// Right and Left reach both ends of the pace, one step a press, through
// the same paces both ways, and stay there.
TEST_F(ReplayTest, RightAndLeftReachBothEndsOfThePace)
{
    WriteShortReplay("short.vorlreplay");
    BuildNewScene();
    OpenReplayInWindow("short.vorlreplay");
    // Turn 0 checks; turn 1 starts and plays the stroke, then pauses.
    for (int turn = 0; turn < 2; turn++) {
        if (turn == 1)
            PostWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
        ReplayTurn();
    }
    ASSERT_EQ(ReplayPlayer.playing, 1);
    ASSERT_NE(std::string(Headless.title).find("paused"), std::string::npos) << Headless.title;

    const std::vector<std::string> up = PacesStepped(VK_RIGHT, "fastest");
    EXPECT_EQ(up.front(), "1x");
    EXPECT_EQ(up.back(), "fastest");
    SendWindowMessage(WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(PaceShown(), "fastest") << "Right went past the fastest pace";

    std::vector<std::string> down = PacesStepped(VK_LEFT, "1x");
    EXPECT_EQ(down.back(), "1x");
    EXPECT_EQ(std::vector<std::string>(down.rbegin(), down.rend()), up) << "Left steps through other paces than Right";
    SendWindowMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(PaceShown(), "1x") << "Left did not stay at 1x";
    EXPECT_EQ(ReplayPlayer.playing, 1);
}

// A replay opened over the player's scene: the scene is saved first, the
// replay's scene goes to a file of its own beside the replay (never over
// one that exists), and undo back past the replay's start brings the
// player's scene back with its file name.
TEST_F(ReplayTest, AReplayNeverCostsThePlayersScene)
{
    const struct {
        bool taken;
        const char *sceneFile;
    } cases[] = {
        {false, "short.vorl"},
        {true, "short-2.vorl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sceneFile);
        ASSERT_EQ(system("rm -f ./*.vorl ./*.vorlreplay"), 0);
        ResetUndoHistory();
        ResetReplayPlayer();
        BuildNewScene();
        WriteShortReplay("short.vorlreplay");
        const std::vector<uint8_t> replayed = Scene();
        if (c.taken)
            WriteSceneFile("short.vorl");
        const std::vector<uint8_t> taken = ReadAll("short.vorl");
        // The player's own scene, not yet saved.
        ResetUndoHistory();
        Settings.speed = 2;
        RunSimulation(40);
        Stroke(WM_RBUTTONDOWN, 60, 120, 260);
        const std::vector<uint8_t> mine = Scene();
        SetSceneFileName("mine.vorl");

        OpenReplayInWindow("short.vorlreplay");
        WatchInWindow({{1, VK_END}});
        EXPECT_TRUE(ReadAll("mine.vorl") == mine) << "the player's scene is saved first";
        EXPECT_TRUE(Scene() == replayed);
        EXPECT_STREQ(SceneFileName, c.sceneFile);
        SendWindowMessage(WM_CLOSE, 0, 0);
        EXPECT_TRUE(ReadAll(c.sceneFile) == replayed) << "the replay's end lands in its own file";
        EXPECT_TRUE(ReadAll("mine.vorl") == mine);
        EXPECT_TRUE(ReadAll("short.vorl") == (c.taken ? taken : replayed));

        // One undo takes the replay back.
        Command(CmdUndo);
        EXPECT_TRUE(Scene() == mine);
        EXPECT_STREQ(SceneFileName, "mine.vorl");
        // The close ended the window: the next case opens it again.
        ResetWindowState();
        ResetMessageQueue();
        SysShowWindow();
    }
}

// A replay over a history of its own, with three strokes, frames between
// them and an undo and redo, written to name.
void ReplayTest::WriteThreeStrokeReplay(const char *name)
{
    BuildNewScene();
    for (int y : {100, 120, 140})
        Stroke(WM_LBUTTONDOWN, 40, 90, y);
    StartReplayJournal(0);
    SetDispatchObserver(ObserveDispatch);
    for (int y : {200, 220, 240}) {
        Stroke(WM_RBUTTONDOWN, 30, 70, y);
        for (int i = 0; i < 30; i++) {
            Headless.ticks += 20;
            RunSimulationFrame(true);
            CountJournalFrame();
        }
    }
    Command(CmdUndo);
    Command(CmdRedo);
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteJournalReplay(file));
    fclose(file);
    ResetReplayJournal();
}

// The files in the current folder whose names end in ending.
std::vector<std::string> FilesEnding(const std::string &ending)
{
    std::vector<std::string> found;
    DIR *folder = opendir(".");
    while (dirent *entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(name);
    }
    closedir(folder);
    return found;
}

// Keys and commands that change nothing the replay plays with leave it
// playing: a picture, a GIF of what plays, Help, About, the zoom, the
// menu; F9 keeps the replay watched as it is. Home goes back to its
// start. It still ends at the scene played without a window.
TEST_F(ReplayTest, KeysThatChangeNothingLeaveTheReplayPlaying)
{
    ResetUndoHistory();
    WriteThreeStrokeReplay("three.vorlreplay");
    const std::vector<uint8_t> watched = ReadAll("three.vorlreplay");
    ASSERT_TRUE(LoadReplayFile("three.vorlreplay")) << ReplayFailureReason();
    PlayToEnd();
    const std::vector<uint8_t> played = Scene();

    BuildNewScene();
    OpenReplayInWindow("three.vorlreplay");
    // Checked, started, then paused.
    for (int turn = 0; !ReplayPlayer.playing && turn < 1000; turn++)
        ReplayTurn();
    PostWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
    ReplayTurn();
    ASSERT_EQ(ReplayPlayer.playing, 1);
    ASSERT_EQ(ReplayPlayer.paused, 1);
    const struct {
        const char *what;
        uint32_t message, wParam;
    } cases[] = {
        {"F12", WM_KEYDOWN, VK_F12},
        {"Shift+F12", WM_KEYDOWN, MakeKeyParam(VK_F12, KeyShift)},
        {"F9", WM_KEYDOWN, VK_F9},
        {"F1", WM_KEYDOWN, VK_F1},
        {"Ctrl+plus", WM_KEYDOWN, MakeKeyParam(VK_OEM_PLUS, KeyControl)},
        {"Ctrl+minus", WM_KEYDOWN, MakeKeyParam(VK_OEM_MINUS, KeyControl)},
        {"a zoom of the menu", WM_SYSCOMMAND, CmdZoomBase + 1},
        {"About", WM_SYSCOMMAND, CmdAbout},
        {"the menu, choosing About", WM_SYSCOMMAND, SC_KEYMENU},
    };
    Headless.popupChoice = CmdAbout;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PostWindowMessage(c.message, c.wParam, 0);
        ReplayTurn();
        EXPECT_EQ(ReplayPlayer.playing, 1);
        EXPECT_EQ(ReplayPlayer.paused, 1);
    }
    EXPECT_EQ(Headless.textBoxCount, 1) << "Help";
    EXPECT_EQ(Headless.dialogCount, 2) << "About, twice";
    EXPECT_EQ(Headless.popupCount, 1);
    EXPECT_EQ(GifRecording.active, 1) << "the GIF records what plays";

    // Home goes back to the start, paused as it was; End then still ends
    // at the scene played without a window.
    PostWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
    for (int turn = 0; turn < 20; turn++)
        ReplayTurn();
    PostWindowMessage(WM_KEYDOWN, VK_SPACE, 1);
    ReplayTurn();
    ASSERT_GT(ReplayPlayer.frame, ReplayFile.startFrame + 5);
    PostWindowMessage(WM_KEYDOWN, VK_HOME, 1);
    ReplayTurn();
    EXPECT_EQ(ReplayPlayer.playing, 1);
    EXPECT_EQ(ReplayPlayer.paused, 1);
    EXPECT_EQ(ReplayPlayer.frame, ReplayFile.startFrame);
    EXPECT_EQ(ReplayPlayer.playedMs, 0u);
    WatchInWindow({{0, VK_END}});
    EXPECT_STREQ(Headless.title, "Vorl - replay ended");
    EXPECT_TRUE(Scene() == played);
    EXPECT_EQ(FilesEnding(".png").size(), 1u);
    std::vector<std::string> replays = FilesEnding(".vorlreplay");
    ASSERT_EQ(replays.size(), 2u);
    const std::string saved = replays[0] == "three.vorlreplay" ? replays[1] : replays[0];
    EXPECT_TRUE(ReadAll(saved) == watched) << "F9 keeps the replay watched";
}

// However a replay stops (at its end, by Escape, or by the player's own
// Undo while it plays), the history is the player's own with the player's
// scene on top: one Undo brings that scene back with its file name, the
// next ones the player's own steps, and none of the replay's steps (it
// was recorded over a history of its own, and draws three strokes).
TEST_F(ReplayTest, OneUndoTakesTheReplayBack)
{
    const struct {
        const char *how;
        std::vector<TurnKey> keys;
        bool undone;  // the stopping key was the Undo
    } cases[] = {
        {"at its end", {{1, VK_END}}, false},
        {"by Escape", {{1, VK_SPACE}, {2, VK_ESCAPE}}, false},
        {"by Ctrl+Z", {{1, VK_SPACE}, {2, MakeKeyParam('Z', KeyControl)}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(system("rm -f ./*.vorl ./*.vorlreplay"), 0);
        ResetUndoHistory();
        ResetReplayPlayer();
        WriteThreeStrokeReplay("three.vorlreplay");

        // The player's own scene and history: a stroke over a fresh scene,
        // and a second one taken back, which could be redone.
        ResetUndoHistory();
        BuildNewScene();
        const std::vector<uint8_t> fresh = Scene();
        Stroke(WM_LBUTTONDOWN, 100, 200, 300);
        const std::vector<uint8_t> mine = Scene();
        Stroke(WM_LBUTTONDOWN, 100, 200, 320);
        Command(CmdUndo);
        ASSERT_EQ(UndoStepCount(true), 1);
        SetSceneFileName("mine.vorl");
        StartReplayJournal(0);

        OpenReplayInWindow("three.vorlreplay");
        WatchInWindow(c.keys);
        ASSERT_EQ(ReplayPlayer.playing, 0);
        if (!c.undone) {
            EXPECT_FALSE(Scene() == mine);
            EXPECT_EQ(UndoStepCount(true), 0) << "a redo step is left from either history";
            Command(CmdUndo);
        }
        EXPECT_TRUE(Scene() == mine);
        EXPECT_STREQ(SceneFileName, "mine.vorl");
        Command(CmdUndo);
        EXPECT_TRUE(Scene() == fresh) << "the player's own step";
        EXPECT_EQ(UndoStepCount(false), 0) << "the replay's steps came along";
        EXPECT_FALSE(UndoStep());
    }
}

// Watching at 1x takes as long as the session did: frames at "No wait"
// as long as each took (a stall as long as a frame at the slowest pace),
// paced frames at their pace; a replay without times counts each "No
// wait" frame as 10 ms. Whatever the pace, it ends at the scene played
// without a window. The clock is the fake one, moved by the session's
// frames and by the window's waits.
TEST_F(ReplayTest, AtOneXWatchingTakesAsLongAsTheSessionDid)
{
    enum { NoWait = 4, Normal = 2, Frames = 400 };
    const struct {
        const char *what;
        int speed;
        uint32_t frameTook;  // what each frame took while recorded
        bool timed;
        uint32_t length;     // the replay's length
    } cases[] = {
        {"quick frames at No wait", NoWait, 3, true, Frames * 3},
        {"slow frames at No wait", NoWait, 40, true, Frames * 40},
        {"stalls at No wait", NoWait, 900, true, Frames * ReplayFrameMsMax},
        {"Normal keeps its pace", Normal, 3, true, Frames * 36},
        {"a replay without times", NoWait, 3, false, Frames * 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system("rm -f ./*.vorl ./*.vorlreplay"), 0);
        ResetUndoHistory();
        ResetReplayPlayer();
        BuildNewScene();
        Settings.speed = c.speed;
        StartReplayJournal(0);
        SetDispatchObserver(ObserveDispatch);
        for (int frame = 0; frame < Frames; frame++) {
            if (frame % 100 == 50)
                Stroke(WM_LBUTTONDOWN, 40, 90, 100 + frame / 4);
            Headless.ticks += c.frameTook;
            RunSimulationFrame(true);
            CountJournalFrame();
        }
        std::vector<uint8_t> bytes = JournalBytes();
        ResetReplayJournal();
        if (!c.timed) {
            BuildNewScene();
            Settings.speed = c.speed;
            bytes = CraftReplay({}, Frames, c.length);
        }
        WriteAll("paced.vorlreplay", bytes);
        ASSERT_TRUE(LoadReplayFile("paced.vorlreplay")) << ReplayFailureReason();
        EXPECT_EQ(ReplayFile.endMs, c.length);
        PlayToEnd();
        const std::vector<uint8_t> played = Scene();

        BuildNewScene();
        OpenReplayInWindow("paced.vorlreplay");
        uint32_t begun = Headless.ticks;
        WatchInWindow({});
        uint32_t took = Headless.ticks - begun;
        EXPECT_NEAR((double)took, (double)c.length, c.length / 10.0 + 100);
        EXPECT_TRUE(Scene() == played);
    }
}

// Each limit of a replay: a replay at it is played, one past it refused
// with the limit named.
TEST_F(ReplayTest, ReplaysAreCheckedAgainstEveryLimit)
{
    uint8_t image[SceneImageMaxSize];
    size_t imageLength = StoreSceneImage(image);
    auto scenes = [&](int count) {
        std::vector<ReplayInput> inputs;
        for (int i = 0; i < count; i++) {
            ReplayInput clear = Input(InputClear);
            clear.image = image;
            clear.imageLength = imageLength;
            inputs.push_back(clear);
        }
        return inputs;
    };
    const struct {
        const char *what;
        std::vector<ReplayInput> inputs;
        uint32_t endFrame, endMs;
        const char *refused;  // nullptr: played
    } cases[] = {
        {"the most frames", {}, ReplayFramesMax, 0, nullptr},
        {"a frame more", {}, ReplayFramesMax + 1, 0, "frames"},
        {"an input past the frames", {Input(InputSpeedNoted, ReplayFramesMax + 1)}, ReplayFramesMax + 1, 0,
         "frames"},
        {"the longest time", {}, 100, 100 * ReplayFrameMsMax, nullptr},
        {"a millisecond more", {}, 100, 100 * ReplayFrameMsMax + 1, "time"},
        {"moves at the reach", {Move(PointMinX, PointMinY), Move(PointMaxX, PointMaxY)}, 1, 0, nullptr},
        {"a move left of it", {Move(PointMinX - 1, 0)}, 1, 0, "input 1"},
        {"a move right of it", {Move(PointMaxX + 1, 0)}, 1, 0, "input 1"},
        {"a move above it", {Move(0, PointMinY - 1)}, 1, 0, "input 1"},
        {"a move below it", {Move(0, PointMaxY + 1)}, 1, 0, "input 1"},
        {"the most scenes", scenes(ReplaySceneInputsMax), 1, 0, nullptr},
        {"a scene more", scenes(ReplaySceneInputsMax + 1), 1, 0, "scene"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = CraftReplay(c.inputs, c.endFrame, c.endMs);
        ReplayFileRecord info;
        bool checked = CheckReplay(bytes.data(), bytes.size(), info);
        EXPECT_EQ(checked, c.refused == nullptr) << ReplayFailureReason();
        if (c.refused) {
            EXPECT_NE(std::string(ReplayFailureReason()).find(c.refused), std::string::npos)
                << ReplayFailureReason();
        }
    }
    // A drag's last point in the start, at the reach and past it.
    const struct {
        int x, y;
        bool checked;
    } drags[] = {
        {PointMinX, PointMaxY, true}, {PointMaxX, PointMinY, true}, {PointMinX - 1, 0, false},
        {0, PointMaxY + 1, false},
    };
    for (const auto &d : drags) {
        SCOPED_TRACE(testing::Message() << "a drag at " << d.x << ", " << d.y);
        Drag.lastX = d.x;
        Drag.lastY = d.y;
        std::vector<uint8_t> bytes = CraftReplay({}, 1, 0);
        ReplayFileRecord info;
        EXPECT_EQ(CheckReplay(bytes.data(), bytes.size(), info), d.checked);
    }
    Drag = DragRecord{};
}

// In a timed replay each input's time counts from the one before, and no
// input's time runs past the end's.
TEST_F(ReplayTest, TheTimesOfATimedReplayAreChecked)
{
    auto at = [](int kind, uint32_t frame, uint32_t ms) {
        ReplayInput input = Input(kind, frame);
        input.ms = ms;
        return input;
    };
    const struct {
        const char *what;
        std::vector<ReplayInput> inputs;
        uint32_t endMs;
        bool checked;
    } cases[] = {
        {"times up to the end's", {at(InputSpeedNoted, 10, 300), at(InputMark, 20, 900)}, 900, true},
        {"no time at all", {at(InputSpeedNoted, 10, 0), at(InputMark, 20, 0)}, 0, true},
        {"an input past the end", {at(InputSpeedNoted, 10, 300), at(InputMark, 20, 901)}, 900, false},
        {"a time before the one before", {at(InputSpeedNoted, 10, 300), at(InputMark, 20, 299)}, 900, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = CraftReplay(c.inputs, 100, c.endMs, ReplayFlagTimed);
        ReplayFileRecord info;
        EXPECT_EQ(CheckReplay(bytes.data(), bytes.size(), info), c.checked) << ReplayFailureReason();
    }
}

// A moving pointer far beyond the window arrives held within its reach, so
// that what a replay records is what the handlers saw.
TEST_F(ReplayTest, PointsFarOutsideAreHeldWithinReach)
{
    StartReplayJournal(0);
    SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(100, 100));
    SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(-32000, 32000));
    EXPECT_EQ(Drag.lastX, PointMinX);
    EXPECT_EQ(Drag.lastY, PointMaxY);
    SendWindowMessage(WM_LBUTTONUP, 0, 0);
    RunSimulationFrame(true);
    CountJournalFrame();
    std::vector<uint8_t> bytes = JournalBytes();
    ReplayFileRecord info;
    EXPECT_TRUE(CheckReplay(bytes.data(), bytes.size(), info)) << ReplayFailureReason();
    EXPECT_EQ(WriteJournalReplayBytes(bytes.data(), 10), 0u) << "a replay that does not fit is not written";
}


// A replay keeps the scenes of only those undo steps from before its start
// that its inputs reach, and still plays to the scene recorded, also when
// the history fills and lets its oldest steps go.
TEST_F(ReplayTest, AReplayKeepsOnlyTheUndoStepsItReaches)
{
    const struct {
        const char *what;
        int strokesBefore, undosBefore;  // the history at the start
        int strokes, undos, redos;       // then, recorded
        int undoKept, redoKept;
    } cases[] = {
        {"no undo", 10, 0, 3, 0, 0, 0, 0},
        {"undos of its own strokes", 10, 0, 3, 3, 1, 0, 0},
        {"two below the start", 10, 0, 3, 5, 0, 2, 0},
        {"below all, and once more", 10, 0, 0, 11, 0, 10, 0},
        {"a redo from before", 10, 4, 0, 0, 1, 0, 1},
        {"a full history letting go", 50, 0, 45, 46, 0, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetUndoHistory();
        BuildNewScene();
        for (int i = 0; i < c.strokesBefore; i++)
            Stroke(WM_LBUTTONDOWN, 20 + i % 100, 30 + i % 100, 100 + 2 * i);
        for (int i = 0; i < c.undosBefore; i++)
            Command(CmdUndo);
        StartReplayJournal(0);
        for (int i = 0; i < c.strokes; i++) {
            Stroke(WM_RBUTTONDOWN, 40, 80, 90 + 3 * i);
            RunSimulationFrame(true);
            CountJournalFrame();
        }
        for (int i = 0; i < c.undos; i++)
            Command(CmdUndo);
        for (int i = 0; i < c.redos; i++)
            Command(CmdRedo);
        RunSimulationFrame(true);
        CountJournalFrame();
        const std::vector<uint8_t> recorded = Scene();
        const std::vector<uint8_t> bytes = JournalBytes();
        ResetReplayJournal();
        ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), ReplayFile)) << ReplayFailureReason();
        EXPECT_EQ(ReplayCheck.head.undoKept, (uint32_t)c.undoKept);
        EXPECT_EQ(ReplayCheck.head.redoKept, (uint32_t)c.redoKept);
        memcpy(ReplayBytes, bytes.data(), bytes.size());
        ResetUndoHistory();
        BuildNewScene();
        PlayToEnd();
        EXPECT_TRUE(Scene() == recorded);
    }
}

// A scene that cannot be saved first is the player's to give up: "No"
// leaves it and its file as they were, and the replay is not played.
TEST_F(ReplayTest, AReplayWaitsForTheAnswerWhenTheSceneCannotBeSaved)
{
    WriteShortReplay("short.vorlreplay");
    const std::vector<uint8_t> mine = Scene();
    SetSceneFileName("no-such-folder/mine.vorl");
    Headless.askAnswer = 0;
    OpenReplayInWindow("short.vorlreplay");
    WatchInWindow({});
    EXPECT_EQ(Headless.askCount, 1);
    EXPECT_EQ(ReplayPlayer.playing, 0);
    EXPECT_STREQ(Headless.title, "Vorl - replay not played");
    EXPECT_EQ(Headless.replayPlaying, 0);
    EXPECT_TRUE(Scene() == mine);
    EXPECT_STREQ(SceneFileName, "no-such-folder/mine.vorl");
}

// However fast the frames run, the journal never writes a replay of more
// frames than a replay may hold, and keeps at least half of them.
TEST_F(ReplayTest, TheJournalKeepsWithinTheFramesAReplayMayHold)
{
    StartReplayJournal(0);
    std::vector<uint8_t> bytes;
    for (uint32_t frame = 1; frame <= 3 * (uint32_t)ReplayFramesMax; frame++) {
        CountJournalFrame();
        if (frame % (ReplayFramesMax / 4) != ReplayFramesMax / 4 - 1)
            continue;
        SCOPED_TRACE(frame);
        bytes = JournalBytes();
        ReplayFileRecord info;
        ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), info)) << ReplayFailureReason();
        EXPECT_EQ(info.endFrame, frame);
        EXPECT_GE(info.endFrame - info.startFrame, std::min(frame, (uint32_t)ReplayFramesMax / 2));
    }
}

// A start taken in the middle of a drag whose last point lies left of or
// above the field goes on from that very point.
TEST_F(ReplayTest, AStartInTheMiddleOfADragOutsideGoesOnFromItsPoint)
{
    SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(-5, -3));
    StartReplayJournal(0);
    SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(60, 120));
    SendWindowMessage(WM_LBUTTONUP, 0, 0);
    RunSimulationFrame(true);
    CountJournalFrame();
    const std::vector<uint8_t> recorded = Scene();
    const std::vector<uint8_t> bytes = JournalBytes();
    ResetReplayJournal();
    ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), ReplayFile)) << ReplayFailureReason();
    memcpy(ReplayBytes, bytes.data(), bytes.size());
    Drag = DragRecord{};
    BuildNewScene();
    PlayToEnd();
    EXPECT_TRUE(Scene() == recorded);
}
}  // namespace
