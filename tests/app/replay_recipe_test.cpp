// A replay that starts at a fresh scene carries the scene's recipe (the
// files the build read, the palette entries before it), not the scene:
// it plays to exactly the recorded scene in a folder with other files,
// and checking it changes nothing, even when it is refused.
#include "capture_fixture.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_recipe.h"
#include "app/replay/replay_state.h"
#include "paint/draw.h"
#include "paint/palette_realize.h"
#include "replay_craft.h"
#include "scene/colors.h"
#include "scene/new_scene_recipe.h"
#include "scene/scene_script.h"
#include "scene/settings.h"
#include "sim/grains.h"

namespace {

enum { AtScene = 36, HeaderFlagsAt = ReplayMagicSize + 2, SpeedAt = 26, CountAt = 20, MarkerAt = 12, PictureHead = 1052 };

void WriteFile(const char *name, const std::string &bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// A picture whose shades run in bands (some above the 32 there are), and
// its colours.
std::string Picture()
{
    std::string raw(FieldCells, '\0');
    for (int i = 0; i < FieldCells; i++)
        raw[(size_t)i] = (char)((i / FieldWidth / 9 + i % FieldWidth / 40) % 36);
    return raw;
}

std::string PictureColors()
{
    std::string pal = "JASC-PAL\n0100\n32\n";
    for (int s = 0; s < 32; s++)
        pal += std::to_string(s * 8) + " " + std::to_string(255 - s * 5) + " " + std::to_string(s * 3) + "\n";
    return pal;
}

// A script one line longer than a recipe keeps.
std::string ScriptTooLongToKeep()
{
    std::string script;
    while (script.size() <= RecipeScriptMax)
        script += "LINE 10 100 300 120 1\n";
    return script;
}

void RemoveSceneFiles()
{
    for (const char *name : {"init.txt", "bg.raw", "bg.pal"})
        remove(name);
}

uint32_t FlagsOf(const std::vector<uint8_t> &bytes)
{
    return bytes.size() < ReplayHeaderSize ? 0 : bytes[HeaderFlagsAt] | (uint32_t)bytes[HeaderFlagsAt + 1] << 8;
}

// Everything a scene built aside could touch, by its bytes.
struct StateRegion {
    const char *name;
    const void *at;
    size_t size;
};
const StateRegion StateRegions[] = {
    {"cells", Field, sizeof Field},
    {"grains", &ParticleList, sizeof ParticleList},
    {"the six colours", ColorSet, sizeof ColorSet},
    {"the picture's colours", PaletteColors, sizeof PaletteColors},
    {"the colour mode", &BackgroundFlag, sizeof BackgroundFlag},
    {"the script's colour note", &ColorsChanged, sizeof ColorsChanged},
    {"the palette", &Palette, sizeof Palette},
    {"what the display was given", &RealizedPalette, sizeof RealizedPalette},
    {"the drawing state", &DrawState, sizeof DrawState},
    {"the settings", &Settings, sizeof Settings},
};

std::vector<std::vector<uint8_t>> StateNow()
{
    std::vector<std::vector<uint8_t>> state;
    for (const StateRegion &r : StateRegions)
        state.emplace_back((const uint8_t *)r.at, (const uint8_t *)r.at + r.size);
    return state;
}

void ExpectStateAsBefore(const std::vector<std::vector<uint8_t>> &before)
{
    const std::vector<std::vector<uint8_t>> now = StateNow();
    for (size_t i = 0; i < now.size(); i++)
        EXPECT_TRUE(now[i] == before[i]) << StateRegions[i].name;
}

// A recipe's parts, for recipes written by hand.
struct RecipeParts {
    std::vector<uint8_t> head;
    uint32_t entries;
    uint32_t present;
    std::string files[RecipeFileCount];
};

class ReplayRecipeTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        ResetReplayJournal();
        ResetReplayPlayer();
        SetDispatchObserver(ObserveDispatch);
        Settings.speed = 2;
    }

    void TearDown() override
    {
        SetDispatchObserver(nullptr);
        ResetReplayJournal();
        CaptureTest::TearDown();
    }

    static std::vector<uint8_t> JournalBytes()
    {
        std::vector<uint8_t> bytes(ReplayFileMaxBytes);
        bytes.resize(WriteJournalReplayBytes(bytes.data(), bytes.size()));
        return bytes;
    }

    static void RunJournalFrames(int frames)
    {
        for (int i = 0; i < frames; i++) {
            RunSimulationFrame(true);
            CountJournalFrame();
        }
    }

    // A short session from the state as it is: a stroke and some frames.
    // Its replay; the scene it ends at goes to *recorded.
    static std::vector<uint8_t> RecordSession(std::vector<uint8_t> *recorded)
    {
        StartReplayJournal(0);
        Stroke(WM_LBUTTONDOWN, 40, 90, 200);
        RunJournalFrames(30);
        *recorded = Scene();
        std::vector<uint8_t> bytes = JournalBytes();
        ResetReplayJournal();
        return bytes;
    }

    // Another folder's fresh scene, in six colours: a replay that built
    // its scene from this folder's files would end elsewhere.
    static void OtherFreshScene()
    {
        RemoveSceneFiles();
        WriteFile("init.txt", "FILLBOX 10 100 300 300 1\nELLIPSE 20 120 200 390 3\n");
        ResetColors();
        UseColorSet();
        BuildNewScene();
        RemoveSceneFiles();
    }

    // Checks bytes and, when they pass, plays them; the start's scene goes
    // to *start.
    static bool Play(const std::vector<uint8_t> &bytes, std::vector<uint8_t> *start)
    {
        if (!CheckReplay(bytes.data(), bytes.size(), ReplayFile))
            return false;
        memcpy(ReplayBytes, bytes.data(), bytes.size());
        BeginReplay();
        *start = Scene();
        PlayReplayToEnd(nullptr);
        return true;
    }

    // Plays bytes where other files lie: it must end at recorded. The
    // scene its start put back goes to *start.
    static void ExpectPlaysTo(const std::vector<uint8_t> &bytes, const std::vector<uint8_t> &recorded,
                              std::vector<uint8_t> *start)
    {
        OtherFreshScene();
        ASSERT_TRUE(Play(bytes, start)) << ReplayFailureReason();
        EXPECT_TRUE(Scene() == recorded);
    }

    // The parts of the scene as it is now, built from no files.
    static RecipeParts FreshParts()
    {
        std::vector<uint8_t> image = Scene();
        RecipeParts parts;
        parts.head.assign(image.begin(), image.begin() + (long)SceneImageHeadLength(image.data(), image.size()));
        parts.entries = (uint32_t)Palette.entryCount;
        parts.present = 0;
        return parts;
    }

    // A replay whose start is the state now with parts as its scene's
    // recipe, under the header's flags.
    static std::vector<uint8_t> CraftRecipeReplay(const RecipeParts &parts, uint32_t flags, size_t cut = 0)
    {
        static uint8_t start[ReplayStartMaxBytes];
        ByteSink sink = {start, sizeof start, 0, false};
        StoreReplayStart(sink, 0, nullptr, nullptr);
        sink.used = AtScene;
        PutPackedBytes(sink, parts.head.data(), parts.head.size());
        PutNumber(sink, parts.entries);
        PutU8(sink, parts.present);
        for (int file = 0; file < RecipeFileCount; file++)
            if (parts.present >> file & 1)
                PutPackedBytes(sink, (const uint8_t *)parts.files[file].data(), parts.files[file].size());
        sink.used -= cut;
        for (int i = 0; i < 4; i++)
            PutU8(sink, 0);  // no undo or redo steps
        return WrapReplay(start, sink.used, flags, {}, 1, 36);
    }
};

// Fresh starts of every kind are written as their recipe, small, and play
// to the recorded scene in a folder whose files and colours differ.
TEST_F(ReplayRecipeTest, FreshStartsAreKeptAsTheirRecipe)
{
    // One read takes 254 characters: the shape after them is a line of its own.
    std::string longLine = ";" + std::string(253, 'x') + "FILLBOX 30 200 90 260 1\n";
    std::string unread;
    while (unread.size() <= RecipePalMax)
        unread += "10 11 12\n";
    const struct {
        const char *name;
        const char *script;     // nullptr: no "init.txt"
        bool picture, colors;   // "bg.raw", "bg.pal"
        bool backgroundBefore;  // the scene before was built with a picture
        size_t maxBytes;
        const char *tail;       // after the picture's bytes and colours: never read
    } cases[] = {
        {"no files", nullptr, false, false, false, 1500, ""},
        {"shapes and colours",
         "PENWIDTH 3\nFILLELLIPSE 60 120 200 220 1\nLINE 10 300 320 380 2\nBGCOLOR 10 20 30\n"
         "WALLCOLOR 200 10 10\nBOX 20 250 100 330 1\nFILLBOX 150 300 250 390 9\n",
         false, false, false, 1500, ""},
        {"a line longer than one read", longLine.c_str(), false, false, false, 1500, ""},
        {"a picture's palette before, a script naming its entries", "FILLBOX 100 150 200 250 9\nLINE 5 70 300 90 17\n",
         false, false, true, 2500, ""},
        {"a picture and a script with colours", "SANDCOLOR1A 1 2 3\nFILLBOX 100 150 200 250 1\n", true, true, false,
         6000, ""},
        {"a picture without its colours", nullptr, true, false, false, 6000, ""},
        {"a picture and colours longer than what is read", nullptr, true, true, false, 6000,
         unread.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSceneFiles();
        ResetColors();
        UseColorSet();
        if (c.backgroundBefore) {
            WriteFile("bg.raw", Picture());
            WriteFile("bg.pal", PictureColors());
            BuildNewScene();
            RemoveSceneFiles();
        }
        if (c.script)
            WriteFile("init.txt", c.script);
        if (c.picture)
            WriteFile("bg.raw", Picture() + c.tail);
        if (c.colors)
            WriteFile("bg.pal", PictureColors() + c.tail);
        BuildNewScene();
        const std::vector<uint8_t> fresh = Scene();
        std::vector<uint8_t> recorded;
        const std::vector<uint8_t> bytes = RecordSession(&recorded);
        EXPECT_EQ(FlagsOf(bytes), (uint32_t)(ReplayFlagRecipe | ReplayFlagTimed));
        EXPECT_LT(bytes.size(), c.maxBytes);

        std::vector<uint8_t> start;
        ExpectPlaysTo(bytes, recorded, &start);
        EXPECT_TRUE(start == fresh) << "the recipe builds the recorded scene";
    }
}

// Only a scene that is still the one built is a recipe: after a frame or
// a stroke it is written as its image. Settings changed since, an undo
// back to it or "Clear" keep it a recipe; a script too long to keep does
// not make one. Each replay plays to the recorded scene.
TEST_F(ReplayRecipeTest, AScenePlayedOnIsWrittenAsItsImage)
{
    const std::string longScript = ScriptTooLongToKeep();
    std::string costlyScript;
    while (costlyScript.size() < 2000)
        costlyScript += "ELLIPSE -900 -900 1200 1300 1\n";
    const struct {
        const char *name;
        void (*since)();
        const std::string *script;
        bool recipe;
    } cases[] = {
        {"as built", [] {}, nullptr, true},
        {"a speed chosen", [] { Command(CmdSpeedBase + 3); }, nullptr, true},
        {"a frame run", [] { RunSimulation(1); }, nullptr, false},
        {"a stroke", [] { Stroke(WM_LBUTTONDOWN, 20, 300, 100); }, nullptr, false},
        {"an eraser stroke that took nothing", [] { Stroke(WM_RBUTTONDOWN, 20, 300, 100); }, nullptr, true},
        {"a stroke undone", [] { Stroke(WM_LBUTTONDOWN, 10, 60, 300); Command(CmdUndo); }, nullptr, true},
        {"a stroke, then Clear", [] { Stroke(WM_LBUTTONDOWN, 10, 60, 300); Command(CmdClear); }, nullptr, true},
        {"a script too long to keep", [] {}, &longScript, false},
        {"a script that draws more than a replay's share of steps", [] {}, &costlyScript, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSceneFiles();
        WriteFile("init.txt", c.script ? *c.script : "FILLBOX 100 150 200 250 1\n");
        ResetUndoHistory();
        BuildNewScene();
        c.since();
        std::vector<uint8_t> recorded;
        const std::vector<uint8_t> bytes = RecordSession(&recorded);
        EXPECT_EQ(FlagsOf(bytes), (c.recipe ? (uint32_t)ReplayFlagRecipe : 0u) | ReplayFlagTimed);
        std::vector<uint8_t> start;
        ExpectPlaysTo(bytes, recorded, &start);
    }
}

// "Clear" carries the files its scene was built from, far fewer bytes than
// the scene, unless they are too long to keep; either way the replay
// plays to the recorded scene where other files lie.
TEST_F(ReplayRecipeTest, AClearCarriesTheRecipeOfTheSceneItBuilt)
{
    const std::string longScript = ScriptTooLongToKeep();
    const struct {
        const char *name;
        const std::string script;
        bool picture;
        bool recipe;
    } cases[] = {
        {"a script with colours", "FILLBOX 100 150 200 250 1\nBGCOLOR 1 2 3\n", false, true},
        {"a picture", "", true, true},
        {"a script too long to keep", longScript, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSceneFiles();
        BuildNewScene();
        StartReplayJournal(0);
        Stroke(WM_LBUTTONDOWN, 40, 90, 200);
        RunJournalFrames(10);
        WriteFile("init.txt", c.script);
        if (c.picture) {
            WriteFile("bg.raw", Picture());
            WriteFile("bg.pal", PictureColors());
        }
        size_t before = JournalBytes().size();
        Command(CmdClear);
        size_t clearBytes = JournalBytes().size() - before;
        std::vector<uint8_t> packed(PackedSizeBound(SceneImageMaxSize) + 16);
        ByteSink sink = {packed.data(), packed.size(), 0, false};
        const std::vector<uint8_t> cleared = Scene();
        PutPackedImage(sink, cleared.data(), cleared.size());
        if (c.recipe)
            EXPECT_LT(clearBytes * 4, sink.used);
        else
            EXPECT_GE(clearBytes, sink.used);
        Stroke(WM_LBUTTONDOWN, 40, 90, 220);
        RunJournalFrames(10);
        std::vector<uint8_t> recorded = Scene();
        const std::vector<uint8_t> bytes = JournalBytes();
        ResetReplayJournal();
        std::vector<uint8_t> start;
        ExpectPlaysTo(bytes, recorded, &start);
    }
}

// The journal keeps two starts; the header's flag is that of the one the
// replay begins at, whichever of them is a recipe.
TEST_F(ReplayRecipeTest, TheFlagIsThatOfTheStartTheReplayBeginsAt)
{
    auto expectFlags = [](uint32_t flags) {
        const std::vector<uint8_t> bytes = JournalBytes();
        // The journal always writes its inputs timed.
        EXPECT_EQ(FlagsOf(bytes), flags | ReplayFlagTimed);
        ReplayFileRecord info;
        EXPECT_TRUE(CheckReplay(bytes.data(), bytes.size(), info)) << ReplayFailureReason();
    };
    // A frame counted, not run, at the turn, so that the later start can be
    // a fresh scene (these replays are checked, not played: they hold a
    // frame that never ran).
    auto turn = [] {
        Pump.pumpTick += JournalStartEveryMs;
        CountJournalFrame();
    };
    StartReplayJournal(0);
    Stroke(WM_LBUTTONDOWN, 40, 90, 200);
    RunJournalFrames(3);
    expectFlags(ReplayFlagRecipe);
    turn();  // the later start, an image; the replay still begins at the recipe
    expectFlags(ReplayFlagRecipe);
    Command(CmdClear);
    turn();  // the image becomes the replay's start; the later one, a recipe
    expectFlags(0);
    Stroke(WM_LBUTTONDOWN, 40, 90, 220);
    RunJournalFrames(3);
    turn();  // the recipe becomes the replay's start
    expectFlags(ReplayFlagRecipe);
}

// Checking a replay builds its recipe aside: the cells, the grains, the
// colours, the palette and what the display was given stay as they were,
// whether the replay passes or is refused after its scene was built.
TEST_F(ReplayRecipeTest, CheckingARecipeChangesNothing)
{
    WriteFile("init.txt", "BGCOLOR 1 2 3\nPENWIDTH 4\nFILLBOX 100 150 200 250 1\n");
    WriteFile("bg.raw", Picture());
    WriteFile("bg.pal", PictureColors());
    BuildNewScene();
    std::vector<uint8_t> recorded;
    const std::vector<uint8_t> good = RecordSession(&recorded);
    ASSERT_EQ(FlagsOf(good), (uint32_t)(ReplayFlagRecipe | ReplayFlagTimed));
    RecipeParts parts = FreshParts();
    parts.head[SpeedAt] = 10;
    const std::vector<uint8_t> badHead = CraftRecipeReplay(parts, ReplayFlagRecipe);

    OtherFreshScene();
    Stroke(WM_LBUTTONDOWN, 40, 90, 300);
    RunSimulation(3);
    Command(CmdSand1Base + 2);
    SetDrawOnWindow(1);
    ColorsChanged = 1;
    const struct {
        const char *name;
        const std::vector<uint8_t> *bytes;
        bool passes;
    } cases[] = {
        {"a replay that passes", &good, true},
        {"a head refused once the scene is built", &badHead, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint8_t>> before = StateNow();
        ReplayFileRecord info;
        EXPECT_EQ(CheckReplay(c.bytes->data(), c.bytes->size(), info), c.passes) << ReplayFailureReason();
        ExpectStateAsBefore(before);
    }
    SetDrawOnWindow(0);
}

// Recipes written by hand are refused, with the reason, wherever they are
// past a limit or could not have been written; at the limits they play.
TEST_F(ReplayRecipeTest, CraftedRecipesAreCheckedAgainstEveryLimit)
{
    std::string comments;
    while (comments.size() < RecipeScriptMax)
        comments += "; x\n";
    comments.resize(RecipeScriptMax);
    const struct {
        const char *name;
        void (*change)(RecipeParts &parts, const std::string &comments);
        uint32_t flags;
        size_t cut;
        const char *reason;  // nullptr: it plays
    } cases[] = {
        {"as written", [](RecipeParts &, const std::string &) {}, ReplayFlagRecipe, 0, nullptr},
        {"a script at the limit",
         [](RecipeParts &p, const std::string &s) { p.present = 1, p.files[RecipeScript] = s; }, ReplayFlagRecipe, 0,
         nullptr},
        {"a script past the limit",
         [](RecipeParts &p, const std::string &s) { p.present = 1, p.files[RecipeScript] = s + ";"; },
         ReplayFlagRecipe, 0, "init.txt"},
        {"a picture at the limit",
         [](RecipeParts &p, const std::string &) { p.present = 2, p.files[RecipeRaw] = Picture(); },
         ReplayFlagRecipe, 0, nullptr},
        {"a picture past the limit",
         [](RecipeParts &p, const std::string &) { p.present = 2, p.files[RecipeRaw] = Picture() + "x"; },
         ReplayFlagRecipe, 0, "bg.raw"},
        {"colours past the limit",
         [](RecipeParts &p, const std::string &) {
             p.present = 6, p.files[RecipeRaw] = "x", p.files[RecipePal] = std::string(RecipePalMax + 1, '1');
         },
         ReplayFlagRecipe, 0, "bg.pal"},
        {"colours without a picture",
         [](RecipeParts &p, const std::string &) { p.present = 4, p.files[RecipePal] = "1 2 3\n"; },
         ReplayFlagRecipe, 0, "files 0x4"},
        {"a file of no kind", [](RecipeParts &p, const std::string &) { p.present = 8; }, ReplayFlagRecipe, 0,
         "files 0x8"},
        // 256 entries in effect are a picture's: its head is marked.
        {"a palette of 256 entries",
         [](RecipeParts &p, const std::string &) {
             p.entries = 256, p.head[MarkerAt] = 'B', p.head.resize(PictureHead, 0);
         },
         ReplayFlagRecipe, 0, nullptr},
        {"a palette of 257 entries", [](RecipeParts &p, const std::string &) { p.entries = 257; }, ReplayFlagRecipe,
         0, "257 entries"},
        {"a head cut short", [](RecipeParts &p, const std::string &) { p.head.resize(10); }, ReplayFlagRecipe, 0,
         "head"},
        {"a head that says a picture's colours follow",
         [](RecipeParts &p, const std::string &) { p.head[MarkerAt] = 'B'; }, ReplayFlagRecipe, 0, "head"},
        {"a speed out of range", [](RecipeParts &p, const std::string &) { p.head[SpeedAt] = 10; },
         ReplayFlagRecipe, 0, "head"},
        {"another grain count", [](RecipeParts &p, const std::string &) { p.head[CountAt]--; }, ReplayFlagRecipe, 0,
         "head"},
        {"a count the list holds, not the one the build lays out",
         [](RecipeParts &p, const std::string &) { p.head[CountAt] = 100, p.head[CountAt + 1] = 0; }, ReplayFlagRecipe,
         0, "100 grains"},
        // The head's marker against what the files and the palette before
        // make: a picture stays when a build brings no picture and no
        // colours after a scene with one.
        {"a picture's head, six entries before, no picture",
         [](RecipeParts &p, const std::string &) { p.head[MarkerAt] = 'B', p.head.resize(PictureHead, 0); },
         ReplayFlagRecipe, 0, "marked for a picture"},
        {"a picture's head after a picture's palette, a script with colours",
         [](RecipeParts &p, const std::string &) {
             p.head[MarkerAt] = 'B', p.head.resize(PictureHead, 0), p.entries = 256;
             p.present = 1, p.files[RecipeScript] = "WALLCOLOR 1 2 3\n";
         },
         ReplayFlagRecipe, 0, "marked for a picture"},
        {"a plain head, a picture and its colours",
         [](RecipeParts &p, const std::string &) {
             p.present = 6, p.files[RecipeRaw] = Picture(), p.files[RecipePal] = PictureColors();
         },
         ReplayFlagRecipe, 0, "lacks the picture"},
        {"a plain head after a picture's palette",
         [](RecipeParts &p, const std::string &) { p.entries = 256; }, ReplayFlagRecipe, 0, "lacks the picture"},
        {"a picture without its colours after a picture's palette, a picture's head",
         [](RecipeParts &p, const std::string &) {
             p.head[MarkerAt] = 'B', p.head.resize(PictureHead, 0), p.entries = 256;
             p.present = 2, p.files[RecipeRaw] = Picture();
         },
         ReplayFlagRecipe, 0, nullptr},
        {"the last byte cut", [](RecipeParts &p, const std::string &) { p.present = 1, p.files[RecipeScript] = "BOX"; },
         ReplayFlagRecipe, 1, "damaged"},
        {"unknown flags", [](RecipeParts &, const std::string &) {}, ReplayFlagRecipe | 4, 0, "unknown flags 0x4"},
        {"a recipe without its flag", [](RecipeParts &, const std::string &) {}, 0, 0, "damaged"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecipeParts parts = FreshParts();
        c.change(parts, comments);
        const std::vector<uint8_t> bytes = CraftRecipeReplay(parts, c.flags, c.cut);
        ReplayFileRecord info;
        bool passed = CheckReplay(bytes.data(), bytes.size(), info);
        if (!c.reason) {
            EXPECT_TRUE(passed) << ReplayFailureReason();
            continue;
        }
        EXPECT_FALSE(passed);
        EXPECT_NE(strstr(ReplayFailureReason(), c.reason), nullptr) << ReplayFailureReason();
    }
    // A scene's image under the recipe's flag is no recipe.
    static uint8_t start[ReplayStartMaxBytes];
    ByteSink sink = {start, sizeof start, 0, false};
    ASSERT_TRUE(StoreReplayStart(sink, 0, nullptr, nullptr));
    const std::vector<uint8_t> image = WrapReplay(start, sink.used, ReplayFlagRecipe, {}, 1, 36);
    ReplayFileRecord info;
    EXPECT_FALSE(CheckReplay(image.data(), image.size(), info));
    EXPECT_NE(strstr(ReplayFailureReason(), "head"), nullptr) << ReplayFailureReason();
}

// A script that costs more than it can draw (ellipses far larger than the
// Field), in a replay's start and 200 "Clear"s, is refused within the
// drawing steps a replay may take, before its first build is paid.
TEST_F(ReplayRecipeTest, ABuildPastTheStepsIsRefusedWithinThem)
{
    std::string script;
    for (int i = 0; i < 2520; i++)
        script += "ELLIPSE 0 0 65536 65536 1\n";
    const std::vector<uint8_t> bytes = CraftScriptReplay(script, 200);
    // One shape's steps: the most a build goes past its limit.
    const int64_t shape = FieldHeight + 2 * 65536 + 2;
    const auto before = StateNow();
    const int64_t steps = DrawSteps;
    ReplayFileRecord info;
    EXPECT_FALSE(CheckReplay(bytes.data(), bytes.size(), info));
    EXPECT_NE(strstr(ReplayFailureReason(), "drawing steps"), nullptr) << ReplayFailureReason();
    EXPECT_LE(DrawSteps - steps, ReplayRecipeStepsMax + shape);
    ExpectStateAsBefore(before);
}

// A replay whose start and every "Clear" hold the same recipe builds it
// once, to check it and to play it; each build's steps count.
TEST_F(ReplayRecipeTest, IdenticalRecipesAreBuiltOnce)
{
    const std::string script = "PENWIDTH 5\nFILLELLIPSE 10 100 300 380 1\nLINE 0 70 335 401 2\nBOX 5 5 300 50 1\n";
    WriteFile("init.txt", script);
    const int64_t beforeBuild = DrawSteps;
    BuildNewScene();
    const int64_t build = DrawSteps - beforeBuild;
    RemoveSceneFiles();
    ResetColors();
    UseColorSet();
    BuildNewScene();
    // Another script each time, so that no earlier build is kept.
    const std::string own = script + "; " + std::to_string(DrawSteps) + "\n";
    const std::vector<uint8_t> bytes = CraftScriptReplay(own, 200);
    int64_t steps = DrawSteps;
    ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), ReplayFile)) << ReplayFailureReason();
    EXPECT_EQ(DrawSteps - steps, build) << "checked";
    memcpy(ReplayBytes, bytes.data(), bytes.size());
    steps = DrawSteps;
    BeginReplay();
    PlayReplayToEnd(nullptr);
    EXPECT_EQ(DrawSteps - steps, 0) << "played";
    EXPECT_EQ(ParticleList.count, NewSceneGrainCount);
}

}  // namespace
