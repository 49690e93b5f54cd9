#include "tests/scene/scene_fixture.h"
#include "app/scenes/scene_select.h"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/sim/sim_fixture.h"
#include "scene/file_replace.h"
#include "scene/new_scene.h"

namespace {

// Offsets of a file without a background picture.
enum {
    SizesAt = 15,
    WidthAt = 16,
    HeightAt = 18,
    CountAt = 20,
    Sand1At = 22,
    Sand2At = 24,
    SpeedAt = 26,
    ColorsAt = 28,
    CellsAt = 52,
    GrainsAt = CellsAt + FieldCells,  // 135,124
    BackgroundCellsAt = 1052
};

void PutInt16(std::vector<uint8_t> &b, size_t at, int value)
{
    b[at] = (uint8_t)(value & 255);
    b[at + 1] = (uint8_t)((value >> 8) & 255);
}

void PutInt32(std::vector<uint8_t> &b, size_t at, int32_t value)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)((uint32_t)value >> (8 * i));
}

int GetInt16(const std::vector<uint8_t> &b, size_t at)
{
    return (int16_t)(b[at] | b[at + 1] << 8);
}

// Everything a load may change, to compare before and after.
struct SceneState {
    std::vector<uint8_t> cells;
    std::vector<int32_t> grains;
    int count;
    SettingsRecord settings;
    std::vector<ColorValue> colorSet, paletteColors, shownColors;
    int backgroundFlag;
    int entryCount;
    std::vector<int> checked;

    static SceneState Take(const std::vector<int> &checked)
    {
        SceneState s;
        s.cells.assign(Field, Field + FieldCells);
        s.count = ParticleList.count;
        s.grains.assign(ParticleList.entries, ParticleList.entries + ParticleCapacity);
        s.settings = Settings;
        s.colorSet.assign(ColorSet, ColorSet + ColorSetSize);
        s.paletteColors.assign(PaletteColors, PaletteColors + PaletteSize);
        s.shownColors.assign(Palette.backBufferColors, Palette.backBufferColors + PaletteSize);
        s.backgroundFlag = BackgroundFlag;
        s.entryCount = Palette.entryCount;
        s.checked = checked;
        return s;
    }
};

void ExpectSameState(const SceneState &a, const SceneState &b)
{
    EXPECT_TRUE(a.cells == b.cells);
    EXPECT_EQ(a.count, b.count);
    EXPECT_TRUE(a.grains == b.grains);
    EXPECT_EQ(memcmp(&a.settings, &b.settings, sizeof a.settings), 0);
    EXPECT_TRUE(a.colorSet == b.colorSet);
    EXPECT_TRUE(a.paletteColors == b.paletteColors);
    EXPECT_TRUE(a.shownColors == b.shownColors);
    EXPECT_EQ(a.backgroundFlag, b.backgroundFlag);
    EXPECT_EQ(a.entryCount, b.entryCount);
    EXPECT_EQ(a.checked, b.checked);
}

class SceneFile : public SceneTest {
protected:
    // The cells and grains of a new scene without script or picture, and
    // settings and colours that differ from the start values.
    void MakeScene()
    {
        WriteBareScene();
        LayOutGrains();
        Field[CellOffset(100, 200)] = KindSand2B;
        MarkSettings(false);
        Settings.penSize = 2;
        Settings.eraserSize = 0;
        Settings.speed = 3;
        Settings.sandKind1 = 4;
        Settings.sandKind2 = 1;
        MarkSettings(true);
        ColorSet[ColorWall] = MakeColor(1, 2, 3);
        UseColorSet();
    }

    void MakeBackgroundScene()
    {
        MakeScene();
        for (int j = 0; j < PaletteSize; j++)
            PaletteColors[j] = MakeColor(j, 255 - j, j / 2);
        BackgroundFlag = 1;
        BeginPalette();
        for (int j = 0; j < PaletteSize; j++)
            AddPaletteColor(PaletteColors[j]);
        FinishPalette();
        for (int i = 0; i < FieldCells; i++)
            Field[i] |= (Cell)((i % 32) << CellShadeShift);
    }

    std::vector<uint8_t> SavedImage(const char *name = "Default.vorl")
    {
        snprintf(SceneFileName, sizeof SceneFileName, "%s", name);
        EXPECT_EQ(SaveScene(), 1) << SceneFailureReason();
        return ReadBytes(name);
    }

    // Start state again, so that a load has something to change.
    void ForgetScene()
    {
        MarkSettings(false);
        ResetSettings();
        MarkSettings(true);
        ResetColors();
        UseColorSet();
        memset(Field, 0, sizeof Field);
        memset(&ParticleList, 0, sizeof ParticleList);
    }
};

TEST_F(SceneFile, NewSceneFilesHaveTheDocumentedSizesAndLayout)
{
    ResetSettings();
    WriteBareScene();
    LayOutGrains();
    std::vector<uint8_t> plain = SavedImage();
    ASSERT_EQ(plain.size(), 200588u);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 15), "VORL3  V3.0    ");
    EXPECT_EQ(plain[SizesAt], 0x21);
    EXPECT_EQ(GetInt16(plain, WidthAt), 336);
    EXPECT_EQ(GetInt16(plain, HeightAt), 402);
    EXPECT_EQ(GetInt16(plain, CountAt), 16366);
    EXPECT_EQ(GetInt16(plain, Sand1At), 3);
    EXPECT_EQ(GetInt16(plain, Sand2At), 0);
    EXPECT_EQ(GetInt16(plain, SpeedAt), 4);
    // The wall colour 0x40A0C8: red, green, blue, then a zero byte.
    const uint8_t wall[4] = {200, 160, 64, 0};
    EXPECT_EQ(memcmp(&plain[ColorsAt + 4], wall, 4), 0);
    EXPECT_EQ(memcmp(&plain[CellsAt], Field, FieldCells), 0);
    // Entry 0 is offset 2064: 0x810, little-endian.
    const uint8_t firstGrain[4] = {0x10, 0x08, 0, 0};
    EXPECT_EQ(memcmp(&plain[GrainsAt], firstGrain, 4), 0);

    BackgroundFlag = 1;
    std::vector<uint8_t> withPicture = SavedImage();
    ASSERT_EQ(withPicture.size(), 201588u);
    EXPECT_EQ(withPicture[12], 'B');
    EXPECT_EQ(memcmp(&withPicture[BackgroundCellsAt], Field, FieldCells), 0);
}

TEST_F(SceneFile, RoundTripGivesBackTheSceneAndTheSameBytes)
{
    for (int background = 0; background <= 1; background++) {
        SCOPED_TRACE(background);
        if (background)
            MakeBackgroundScene();
        else
            MakeScene();
        SceneState before = SceneState::Take(CheckedIds());
        std::vector<uint8_t> first = SavedImage("a.vorl");
        ForgetScene();
        snprintf(SceneFileName, sizeof SceneFileName, "a.vorl");
        ASSERT_EQ(LoadSceneAndMarks(), 1) << SceneFailureReason();
        EXPECT_STREQ(SceneFailureReason(), "");
        SceneState after = SceneState::Take(CheckedIds());
        if (background) {
            // The other colour section is not in the file.
            after.colorSet = before.colorSet;
            EXPECT_EQ(after.entryCount, 256);
        } else {
            after.paletteColors = before.paletteColors;
            EXPECT_EQ(after.entryCount, 6);
        }
        // Entries above the palette's count keep what was shown before.
        after.shownColors.resize(after.entryCount);
        before.shownColors.resize(after.entryCount);
        ExpectSameState(before, after);
        EXPECT_TRUE(SavedImage("b.vorl") == first);
    }
}

TEST_F(SceneFile, BackgroundFileLeavesColorSetAlone)
{
    MakeBackgroundScene();
    SavedImage();
    ResetColors();
    UseColorSet();
    ASSERT_EQ(LoadScene(), 1);
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(ColorSet[ColorWall], 0x40A0C8u);
    EXPECT_EQ(Palette.entryCount, 256);
    EXPECT_EQ(Palette.backBufferColors[7], MakeColor(7, 248, 3));
}

TEST_F(SceneFile, ReadsAnyVersionTextAndIgnoresTrailingBytes)
{
    MakeScene();
    std::vector<uint8_t> image = SavedImage();
    for (int i : {5, 6, 7, 8, 9, 10, 11, 13, 14})
        image[i] = 'x';
    image.insert(image.end(), 1000, 0xEE);
    WriteBytes("Default.vorl", image);
    ForgetScene();
    ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
    EXPECT_EQ(Settings.sandKind1, 4);
    EXPECT_EQ(BackgroundFlag, 0);
}

TEST_F(SceneFile, SpeedsFiveToNineLoadWithoutASpeedCheckMark)
{
    MakeScene();
    std::vector<uint8_t> image = SavedImage();
    for (int speed = 5; speed <= 9; speed++) {
        SCOPED_TRACE(speed);
        PutInt16(image, SpeedAt, speed);
        WriteBytes("Default.vorl", image);
        ASSERT_EQ(LoadSceneAndMarks(), 1) << SceneFailureReason();
        EXPECT_EQ(Settings.speed, speed);
        EXPECT_EQ(CheckedIds(), (std::vector<int>{22, 30, 54, 61}));
    }
}

TEST_F(SceneFile, LoadMovesTheCheckMarks)
{
    MakeScene();
    SavedImage();
    ForgetScene();
    EXPECT_EQ(CheckedIds(), (std::vector<int>{21, 32, 44, 53, 60}));
    ASSERT_EQ(LoadSceneAndMarks(), 1);
    EXPECT_EQ(CheckedIds(), (std::vector<int>{22, 30, 43, 54, 61}));
}

struct Damage {
    const char *what;
    void (*apply)(std::vector<uint8_t> &image);
};

const Damage Damages[] = {
    {"empty file", [](std::vector<uint8_t> &b) { b.clear(); }},
    {"lower-case magic", [](std::vector<uint8_t> &b) { memcpy(&b[0], "vorl3", 5); }},
    {"text file", [](std::vector<uint8_t> &b) { b.assign(40, 'a'); }},
    {"magic only", [](std::vector<uint8_t> &b) { b.resize(5); }},
    {"header cut", [](std::vector<uint8_t> &b) { b.resize(27); }},
    {"colours cut", [](std::vector<uint8_t> &b) { b.resize(40); }},
    {"cells cut", [](std::vector<uint8_t> &b) { b.resize(GrainsAt - 1); }},
    {"last grain cut", [](std::vector<uint8_t> &b) { b.pop_back(); }},
    {"picture marker on a six-colour file", [](std::vector<uint8_t> &b) { b[12] = 'B'; }},
    {"width 335", [](std::vector<uint8_t> &b) { PutInt16(b, WidthAt, 335); }},
    {"height 403", [](std::vector<uint8_t> &b) { PutInt16(b, HeightAt, 403); }},
    {"width and height swapped", [](std::vector<uint8_t> &b) { PutInt16(b, WidthAt, 402); PutInt16(b, HeightAt, 336); }},
    {"grain count -1", [](std::vector<uint8_t> &b) { PutInt16(b, CountAt, -1); }},
    {"grain count 16801", [](std::vector<uint8_t> &b) { PutInt16(b, CountAt, 16801); b.resize(GrainsAt + 4 * 16801, 0x10); }},
    {"grain on row 0", [](std::vector<uint8_t> &b) { PutInt32(b, GrainsAt + 8, CellOffset(5, 0)); }},
    {"grain on row 401", [](std::vector<uint8_t> &b) { PutInt32(b, GrainsAt + 8, CellOffset(5, 401)); }},
    {"grain in column 0", [](std::vector<uint8_t> &b) { PutInt32(b, GrainsAt, CellOffset(0, 100)); }},
    {"grain in column 335", [](std::vector<uint8_t> &b) { PutInt32(b, GrainsAt, CellOffset(335, 100)); }},
    {"negative grain offset", [](std::vector<uint8_t> &b) { PutInt32(b, b.size() - 4, -337); }},
    {"grain far outside", [](std::vector<uint8_t> &b) { PutInt32(b, b.size() - 4, 0x7FFFFFFF); }},
    {"sand kind 1 is 5", [](std::vector<uint8_t> &b) { PutInt16(b, Sand1At, 5); }},
    {"sand kind 2 is -1", [](std::vector<uint8_t> &b) { PutInt16(b, Sand2At, -1); }},
    {"pen size 3", [](std::vector<uint8_t> &b) { b[SizesAt] = 0x03; }},
    {"eraser size 3", [](std::vector<uint8_t> &b) { b[SizesAt] = 0x31; }},
    {"speed 10", [](std::vector<uint8_t> &b) { PutInt16(b, SpeedAt, 10); }},
    {"speed -1", [](std::vector<uint8_t> &b) { PutInt16(b, SpeedAt, -1); }},
    {"corner not wall", [](std::vector<uint8_t> &b) { b[CellsAt] = KindEmpty; }},
    {"top row grain", [](std::vector<uint8_t> &b) { b[CellsAt + 200] = KindSand1A; }},
    {"bottom row empty", [](std::vector<uint8_t> &b) { b[CellsAt + CellOffset(100, 401)] = 0x08; }},
    {"left column kind 6", [](std::vector<uint8_t> &b) { b[CellsAt + CellOffset(0, 300)] = 6; }},
    {"right column empty", [](std::vector<uint8_t> &b) { b[CellsAt + CellOffset(335, 200)] = KindEmpty; }},
};

TEST_F(SceneFile, DamagedFilesAreRefusedAndChangeNothing)
{
    MakeScene();
    const std::vector<uint8_t> valid = SavedImage("valid.vorl");
    ForgetScene();
    Field[CellOffset(7, 7)] = KindSand1B;
    ParticleList.count = 3;
    snprintf(SceneFileName, sizeof SceneFileName, "damaged.vorl");
    for (const Damage &damage : Damages) {
        SCOPED_TRACE(damage.what);
        std::vector<uint8_t> image = valid;
        damage.apply(image);
        WriteBytes("damaged.vorl", image);
        SceneState before = SceneState::Take(CheckedIds());
        EXPECT_EQ(LoadScene(), 0);
        EXPECT_STRNE(SceneFailureReason(), "");
        ExpectSameState(before, SceneState::Take(CheckedIds()));
    }
    // Shade bits on the frame are a picture's, not damage.
    std::vector<uint8_t> shaded = valid;
    shaded[CellsAt] = 31 << CellShadeShift | KindWall;
    WriteBytes("damaged.vorl", shaded);
    EXPECT_EQ(LoadScene(), 1) << SceneFailureReason();
}

// Each ranged field of a valid file at both of its ends loads and is
// taken over; one past either end is refused and changes nothing.
struct RangedField {
    const char *what;
    int low, high;
    bool belowExists;  // a 4-bit size cannot go below 0
    void (*put)(std::vector<uint8_t> &image, int value);
    int (*loaded)();
};

// The grain count with as many grains in the file, each on a free cell.
void PutCountAndGrains(std::vector<uint8_t> &b, int count)
{
    PutInt16(b, CountAt, count);
    b.resize(GrainsAt + 4 * (size_t)std::max(count, 0));
    for (int i = 0; i < count; i++)
        PutInt32(b, GrainsAt + 4 * (size_t)i, CellOffset(1 + i % 334, 61 + i / 334));
}

const RangedField RangedFields[] = {
    {"sand kind 1", 0, 4, true, [](std::vector<uint8_t> &b, int v) { PutInt16(b, Sand1At, v); },
     [] { return (int)Settings.sandKind1; }},
    {"sand kind 2", 0, 4, true, [](std::vector<uint8_t> &b, int v) { PutInt16(b, Sand2At, v); },
     [] { return (int)Settings.sandKind2; }},
    {"pen size", 0, 2, false, [](std::vector<uint8_t> &b, int v) { b[SizesAt] = (uint8_t)((b[SizesAt] & 0xF0) | v); },
     [] { return (int)Settings.penSize; }},
    {"eraser size", 0, 2, false, [](std::vector<uint8_t> &b, int v) { b[SizesAt] = (uint8_t)((b[SizesAt] & 0x0F) | v << 4); },
     [] { return (int)Settings.eraserSize; }},
    {"speed", 0, 9, true, [](std::vector<uint8_t> &b, int v) { PutInt16(b, SpeedAt, v); },
     [] { return (int)Settings.speed; }},
};

TEST_F(SceneFile, RangedFieldsLoadAtBothEndsAndAreRefusedOnePast)
{
    MakeScene();
    const std::vector<uint8_t> valid = SavedImage("valid.vorl");
    snprintf(SceneFileName, sizeof SceneFileName, "ranged.vorl");
    for (const RangedField &field : RangedFields) {
        for (int value : {field.low, field.high}) {
            SCOPED_TRACE(std::string(field.what) + " " + std::to_string(value));
            std::vector<uint8_t> image = valid;
            field.put(image, value);
            WriteBytes("ranged.vorl", image);
            ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
            EXPECT_EQ(field.loaded(), value);
        }
        ForgetScene();
        for (int value : {field.low - 1, field.high + 1}) {
            if (value < field.low && !field.belowExists)
                continue;
            SCOPED_TRACE(std::string(field.what) + " " + std::to_string(value));
            std::vector<uint8_t> image = valid;
            field.put(image, value);
            WriteBytes("ranged.vorl", image);
            SceneState before = SceneState::Take(CheckedIds());
            EXPECT_EQ(LoadScene(), 0);
            ExpectSameState(before, SceneState::Take(CheckedIds()));
        }
    }
}

// Every count the grain list can hold loads with as many grains, each on
// a free cell, and is saved again byte for byte; a count it cannot hold is
// refused for its count and changes nothing, however many grains follow.
TEST_F(SceneFile, EveryGrainCountTheListHoldsLoadsAndNoOther)
{
    MakeScene();
    const std::vector<uint8_t> valid = SavedImage("valid.vorl");
    const struct {
        int count;
        bool loads;
    } cases[] = {
        {0, true},
        {1, true},
        {100, true},
        {NewSceneGrainCount - 1, true},
        {NewSceneGrainCount, true},
        {ParticleCapacity, true},
        {-1, false},
        {INT16_MIN, false},
        {ParticleCapacity + 1, false},
        {INT16_MAX, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<uint8_t> image = valid;
        PutCountAndGrains(image, c.count);
        ASSERT_EQ(GetInt16(image, CountAt), c.count);
        WriteBytes("count.vorl", image);
        ForgetScene();
        snprintf(SceneFileName, sizeof SceneFileName, "count.vorl");
        SceneState before = SceneState::Take(CheckedIds());
        if (!c.loads) {
            EXPECT_EQ(LoadScene(), 0);
            EXPECT_NE(strstr(SceneFailureReason(), "grain count"), nullptr) << SceneFailureReason();
            ExpectSameState(before, SceneState::Take(CheckedIds()));
            continue;
        }
        ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
        EXPECT_EQ(ParticleList.count, c.count);
        EXPECT_EQ(memcmp(ParticleList.entries, &image[GrainsAt], 4 * (size_t)c.count), 0);
        EXPECT_TRUE(SavedImage("again.vorl") == image);
    }
}

// States that look impossible but that play makes load and save again
// unchanged, so that no scene the program saved is ever refused.
struct ReachableState {
    const char *what;  // and how play makes it
    void (*make)();
};

const ReachableState ReachableStates[] = {
    // The eraser at the corner clears the one cell (1, 1); a grain that
    // wraps from (1, 400) moves into it and stays, walled in by the border
    // and two pen strokes; erased again, the cell takes the next, and so
    // on; then a pen stroke at the corner walls them all in.
    {"every grain on one wall cell",
     [] {
         for (int i = 0; i < ParticleList.count; i++)
             ParticleList.entries[i] = CellOffset(1, 1);
         Field[CellOffset(1, 1)] = KindWall;
     }},
    // The pen and the eraser change only the kind bits, the gate writes
    // over grains in the floor, and grains move into erased cells.
    {"grains on cells of every kind, marks without grains",
     [] {
         for (int i = 0; i < ParticleList.count; i++) {
             int32_t offset = CellOffset(1 + i % 334, 1 + i % 400);
             ParticleList.entries[i] = offset;
             Field[offset] = (Cell)(i & 255);
         }
         Field[CellOffset(300, 300)] = KindSand1B;
     }},
};

TEST_F(SceneFile, StatesThatPlayMakesLoad)
{
    for (const ReachableState &state : ReachableStates) {
        SCOPED_TRACE(state.what);
        MakeScene();
        state.make();
        const std::vector<uint8_t> image = SavedImage("reached.vorl");
        ForgetScene();
        ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
        EXPECT_TRUE(SavedImage("again.vorl") == image);
    }
}

// Cells of kinds 6 and 7: "Clear" after a scene with a background picture
// runs the script in the picture's 256 colours, where it may draw in any
// entry; they stay when the new scene ends without a picture.
TEST_F(SceneFile, KindsSixAndSevenFromAScriptLoad)
{
    MakeBackgroundScene();
    WriteText("init.txt", "FILLBOX 10 100 20 110 6\nLINE 30 200 60 200 255\nSANDCOLOR1A 1 2 3\n");
    BuildNewScene();
    ASSERT_EQ(CellKindOf(Field[CellOffset(15, 105)]), 6);
    ASSERT_EQ(CellKindOf(Field[CellOffset(40, 200)]), 7);
    EXPECT_EQ(BackgroundFlag, 0);
    const std::vector<uint8_t> image = SavedImage("sixes.vorl");
    ForgetScene();
    ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
    EXPECT_TRUE(SavedImage("again.vorl") == image);
}

// The picture's marker is "B" or not; the byte after each colour's blue
// is a flag the colours are shown without.
TEST_F(SceneFile, PictureMarkerAndColourFlagsAsShown)
{
    MakeScene();
    const std::vector<uint8_t> plain = SavedImage("plain.vorl");
    MakeBackgroundScene();
    const std::vector<uint8_t> picture = SavedImage("picture.vorl");
    snprintf(SceneFileName, sizeof SceneFileName, "marked.vorl");
    for (uint8_t marker : {'A', 'C', 'b', ' ', '\0'}) {
        SCOPED_TRACE(marker);
        std::vector<uint8_t> image = plain;
        image[12] = marker;
        WriteBytes("marked.vorl", image);
        ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
        EXPECT_EQ(BackgroundFlag, 0);
        EXPECT_EQ(Palette.entryCount, ColorSetSize);
        image = picture;
        image[12] = marker;
        WriteBytes("marked.vorl", image);
        EXPECT_EQ(LoadScene(), 0) << "a picture's file read as six colours";
    }
    WriteBytes("marked.vorl", picture);
    ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(Palette.entryCount, PaletteSize);

    for (uint8_t flag : {0x00, 0x01, 0x02, 0xFF}) {
        SCOPED_TRACE(flag);
        std::vector<uint8_t> image = plain;
        for (int i = 0; i < ColorSetSize; i++)
            image[ColorsAt + 4 * i + 3] = flag;
        WriteBytes("marked.vorl", image);
        ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
        EXPECT_EQ(Palette.backBufferColors[KindWall], MakeColor(1, 2, 3));
        EXPECT_EQ(Palette.backBufferColors[KindEmpty], MakeColor(0, 0, 0));
        image = picture;
        for (int j = 0; j < PaletteSize; j++)
            image[ColorsAt + 4 * j + 3] = flag;
        WriteBytes("marked.vorl", image);
        ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
        EXPECT_EQ(Palette.backBufferColors[7], MakeColor(7, 248, 3));
    }
}

TEST_F(SceneFile, MissingFileIsRefusedWithAReason)
{
    snprintf(SceneFileName, sizeof SceneFileName, "absent.vorl");
    EXPECT_EQ(LoadScene(), 0);
    EXPECT_NE(strstr(SceneFailureReason(), "cannot be opened"), nullptr);
}

TEST_F(SceneFile, EmptyNameWritesNothing)
{
    MakeScene();
    SceneFileName[0] = 0;
    EXPECT_EQ(SaveScene(), 0);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SceneFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    WriteText("Default.vorl", "old contents");
    MakeScene();
    std::vector<uint8_t> image = SavedImage();
    EXPECT_EQ(image.size(), 200588u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Default.vorl"});
}

// A failed write, for any reason, keeps the previous file whole.
TEST_F(SceneFile, FailedSaveLeavesThePreviousFileAsItWas)
{
    MakeScene();
    const std::vector<uint8_t> previous = SavedImage();
    Settings.speed = 1;

    // A file size limit cuts the write off in the middle; the save reports
    // it (the signal of the limit does not end the process).
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(SaveScene() == 0 && SceneFailureReason()[0] ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ReadBytes("Default.vorl") == previous);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Default.vorl"});

    // A name that cannot be replaced: a folder, and a missing folder.
    ASSERT_EQ(mkdir("folder.vorl", 0755), 0);
    snprintf(SceneFileName, sizeof SceneFileName, "folder.vorl");
    EXPECT_EQ(SaveScene(), 0);
    snprintf(SceneFileName, sizeof SceneFileName, "missing/x.vorl");
    EXPECT_EQ(SaveScene(), 0);
    EXPECT_EQ(FolderEntries().size(), 2u);
}

// The user's write protection holds, as it would for a file rewritten in
// place. Root may write anything, so the save runs as another user.
TEST_F(SceneFile, WriteProtectedFileIsNotReplaced)
{
    MakeScene();
    WriteText("Default.vorl", "protected");
    ASSERT_EQ(chmod("Default.vorl", 0444), 0);
    const uid_t other = 65534;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(".", other, other), 0);
        ASSERT_EQ(chown("Default.vorl", other, other), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(other) != 0 || setuid(other) != 0))
            _exit(2);
        _exit(SaveScene() == 0 && strstr(SceneFailureReason(), "write-protected") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes("Default.vorl").size(), strlen("protected"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Default.vorl"});
}

// A scene kept behind a symbolic link (or a chain of them, relative or
// not) is saved into the file the link points to; the links stay.
TEST_F(SceneFile, SaveWritesThroughSymbolicLinks)
{
    ASSERT_EQ(mkdir("store", 0755), 0);
    ASSERT_EQ(mkdir("links", 0755), 0);
    WriteText("store/real.vorl", "old");
    ASSERT_EQ(symlink("../store/real.vorl", "links/relative.vorl"), 0);
    ASSERT_EQ(symlink((std::string(folder) + "/links/relative.vorl").c_str(), "Default.vorl"), 0);
    MakeScene();
    ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
    struct stat entry;
    ASSERT_EQ(lstat("Default.vorl", &entry), 0);
    EXPECT_TRUE(S_ISLNK(entry.st_mode));
    ASSERT_EQ(lstat("links/relative.vorl", &entry), 0);
    EXPECT_TRUE(S_ISLNK(entry.st_mode));
    EXPECT_EQ(ReadBytes("store/real.vorl").size(), 200588u);
    ForgetScene();
    ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
    EXPECT_EQ(Settings.sandKind1, 4);
    // A link to a file not there yet creates it; a loop is refused.
    ASSERT_EQ(symlink("store/new.vorl", "dangling.vorl"), 0);
    snprintf(SceneFileName, sizeof SceneFileName, "dangling.vorl");
    ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
    EXPECT_EQ(ReadBytes("store/new.vorl").size(), 200588u);
    ASSERT_EQ(symlink("loop.vorl", "loop.vorl"), 0);
    snprintf(SceneFileName, sizeof SceneFileName, "loop.vorl");
    EXPECT_EQ(SaveScene(), 0);
    ASSERT_EQ(lstat("loop.vorl", &entry), 0);
    EXPECT_TRUE(S_ISLNK(entry.st_mode));
    ASSERT_EQ(chdir("store"), 0);
    EXPECT_EQ(FolderEntries().size(), 2u);
    ASSERT_EQ(chdir(".."), 0);
}

// A link in a sticky folder that anyone may write into is followed only
// when it is the user's own or the folder owner's, as the kernel has it
// for the links it follows: another user's link there could turn a save
// onto any file the saver may write. Needs root to give folders and links
// away.
struct LinkCase {
    const char *what;
    mode_t folderMode;
    uid_t folderOwner;  // 0: the user's (root)
    uid_t linkOwner;
    bool followed;
};

const LinkCase LinkCases[] = {
    {"another user's link in a sticky shared folder", 01777, 0, 4321, false},
    {"the user's link in a sticky shared folder", 01777, 0, 0, true},
    {"the folder owner's link", 01777, 4321, 4321, true},
    {"a third user's link in another's sticky folder", 01777, 4321, 5678, false},
    {"another user's link in a shared folder without the sticky bit", 0777, 0, 4321, true},
    {"another user's link in a sticky folder only its group may write", 01775, 0, 4321, true},
};

TEST_F(SceneFile, LinksInStickySharedFoldersAreFollowedOnlyWhenTrusted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    MakeScene();
    ASSERT_EQ(mkdir("store", 0755), 0);
    const std::string victim = std::string(folder) + "/store/victim";
    for (const LinkCase &c : LinkCases) {
        SCOPED_TRACE(c.what);
        WriteText("store/victim", "victim");
        ASSERT_EQ(mkdir("st", 0700), 0);
        ASSERT_EQ(chmod("st", c.folderMode), 0);
        ASSERT_EQ(chown("st", c.folderOwner, (gid_t)-1), 0);
        ASSERT_EQ(symlink(victim.c_str(), "st/evil.vorl"), 0);
        ASSERT_EQ(lchown("st/evil.vorl", c.linkOwner, (gid_t)-1), 0);
        // Straight, and at the end of a chain from a trusted link.
        ASSERT_EQ(symlink("st/evil.vorl", "chain.vorl"), 0);
        for (const char *name : {"st/evil.vorl", "chain.vorl"}) {
            SCOPED_TRACE(name);
            WriteText("store/victim", "victim");
            snprintf(SceneFileName, sizeof SceneFileName, "%s", name);
            EXPECT_EQ(SaveScene(), c.followed ? 1 : 0) << SceneFailureReason();
            EXPECT_EQ(ReadBytes("store/victim").size(), c.followed ? 200588u : strlen("victim"));
            if (!c.followed) {
                EXPECT_NE(strstr(SceneFailureReason(), "sticky folder"), nullptr) << SceneFailureReason();
            }
            struct stat entry;
            ASSERT_EQ(lstat("st/evil.vorl", &entry), 0);
            EXPECT_TRUE(S_ISLNK(entry.st_mode));
        }
        ASSERT_EQ(remove("chain.vorl"), 0);
        ASSERT_EQ(remove("st/evil.vorl"), 0);
        EXPECT_EQ(rmdir("st"), 0) << "the save left something in the folder";
    }
}

TEST_F(SceneFile, SavesIntoTheFolderOfTheName)
{
    ASSERT_EQ(mkdir("sub", 0755), 0);
    MakeScene();
    std::vector<uint8_t> image = SavedImage("sub/s.vorl");
    EXPECT_EQ(image.size(), 200588u);
    ASSERT_EQ(chdir("sub"), 0);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"s.vorl"});
    ASSERT_EQ(chdir(".."), 0);
}

// What a hostile folder entry is, and how to make one in the current
// folder; the device needs root to be made.
struct HostileEntry {
    const char *what;
    int (*make)(const char *name);
};

int MakeFifo(const char *name) { return mkfifo(name, 0644); }
int MakeDevice(const char *name) { return mknod(name, S_IFCHR | 0644, makedev(1, 3)); }
int MakeFolder(const char *name) { return mkdir(name, 0755); }

const HostileEntry HostileEntries[] = {
    {"FIFO", MakeFifo},
    {"device", MakeDevice},
    {"folder", MakeFolder},
};

// Runs work in a child that an alarm ends after a few seconds, so that a
// wait for ever shows as a failure instead of a hung test. Returns the
// child's exit code, or -1 when it did not exit by itself.
int RunWithTimeout(int (*work)())
{
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int LoadRefusedAsNotRegular()
{
    return LoadScene() == 0 && strstr(SceneFailureReason(), "not a regular file") ? 0 : 1;
}

int SaveRefusedAsNotRegular()
{
    return SaveScene() == 0 && strstr(SceneFailureReason(), "not a regular file") ? 0 : 1;
}

// Every file the program reads must be a regular file; anything else is
// refused at once, never waited on, and never replaced by a save.
TEST_F(SceneFile, FifosDevicesAndFoldersAreNeitherReadNorReplaced)
{
    MakeScene();
    for (const HostileEntry &entry : HostileEntries) {
        SCOPED_TRACE(entry.what);
        if (entry.make == MakeDevice && geteuid() != 0)
            continue;
        ASSERT_EQ(entry.make("hostile.vorl"), 0);
        snprintf(SceneFileName, sizeof SceneFileName, "hostile.vorl");
        EXPECT_EQ(RunWithTimeout(LoadRefusedAsNotRegular), 0) << "load";
        EXPECT_EQ(RunWithTimeout(SaveRefusedAsNotRegular), 0) << "save";
        struct stat after;
        ASSERT_EQ(lstat("hostile.vorl", &after), 0);
        EXPECT_FALSE(S_ISREG(after.st_mode)) << "replaced by a regular file";
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"hostile.vorl"});
        ASSERT_EQ(remove("hostile.vorl"), 0);
    }
}

int BuildNewSceneInTime()
{
    BuildNewScene();
    return 0;
}

// The files of a new scene are skipped like missing ones when they are
// anything but regular files.
TEST_F(SceneFile, NewSceneSkipsScriptAndPictureThatAreNoRegularFiles)
{
    const char *names[] = {"init.txt", "bg.raw", "bg.pal"};
    for (const char *name : names) {
        for (const HostileEntry &entry : HostileEntries) {
            SCOPED_TRACE(std::string(name) + " as " + entry.what);
            if (entry.make == MakeDevice && geteuid() != 0)
                continue;
            ASSERT_EQ(entry.make(name), 0);
            EXPECT_EQ(RunWithTimeout(BuildNewSceneInTime), 0);
            ASSERT_EQ(remove(name), 0);
        }
    }
}

// Write protection is read from the mode bits, so that it holds for root
// too; and a save by root leaves the file with its owner and group.
TEST_F(SceneFile, RootKeepsWriteProtectionOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    MakeScene();
    WriteText("Default.vorl", "protected");
    ASSERT_EQ(chmod("Default.vorl", 0444), 0);
    EXPECT_EQ(SaveScene(), 0);
    EXPECT_NE(strstr(SceneFailureReason(), "write-protected"), nullptr) << SceneFailureReason();
    EXPECT_EQ(ReadBytes("Default.vorl").size(), strlen("protected"));

    // Owner and group differ from each other and from root, so that one
    // taken for the other, or either left as root's, shows.
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } keeps[] = {{1234, 5678, 0640}, {5678, 1234, 0604}, {0, 4321, 0660}, {4321, 0, 0600}};
    for (const auto &keep : keeps) {
        SCOPED_TRACE(keep.owner);
        ASSERT_EQ(chown("Default.vorl", keep.owner, keep.group), 0);
        ASSERT_EQ(chmod("Default.vorl", keep.mode), 0);
        ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
        struct stat after;
        ASSERT_EQ(stat("Default.vorl", &after), 0);
        EXPECT_EQ(after.st_uid, keep.owner);
        EXPECT_EQ(after.st_gid, keep.group);
        EXPECT_EQ(after.st_mode & 07777, keep.mode);
        EXPECT_EQ(after.st_size, 200588);
    }
}

std::vector<std::string> StrayFiles(const std::vector<std::string> &entries)
{
    std::vector<std::string> strays;
    for (const std::string &name : entries) {
        if (name != "Default.vorl")
            strays.push_back(name);
    }
    return strays;
}

// Makes name look untouched for two minutes: old enough to be a leftover.
void Age(const char *name)
{
    struct timeval old[2];
    gettimeofday(&old[0], nullptr);
    old[0].tv_sec -= 120;
    old[1] = old[0];
    ASSERT_EQ(lutimes(name, old), 0) << name;
}

// A child that holds a lock on name, as a save in progress does (also one
// in another PID namespace, whose number means nothing here), until it is
// killed. Returns once the child holds the lock (it says so on a pipe),
// -1 when it could not take it.
pid_t HoldLock(const char *name)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        int fd = open(name, O_RDONLY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        char held = 'L';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char held = 0;
    ssize_t got;
    do
        got = read(ready[0], &held, 1);
    while (got < 0 && errno == EINTR);
    close(ready[0]);
    if (holder > 0 && got != 1) {
        // The child ended without the lock.
        waitpid(holder, nullptr, 0);
        return -1;
    }
    return holder;
}

// A save killed at any moment leaves the previous scene whole. Whatever it
// leaves behind a later save removes once it is a minute old, with unnamed
// new files and with named ones; nothing is left by a kill of an unnamed
// save outside the moment between its naming and its rename.
TEST_F(SceneFile, AKilledSaveLeavesNoStrayFileAfterALaterSave)
{
    MakeScene();
    const std::vector<uint8_t> image = SavedImage();
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        AllowUnnamedTemporaries(unnamed);
        int strays = 0;
        // On a loaded machine a kill may land before the saver has begun:
        // the named case goes on until one hit a save.
        for (int kill = 0; kill < 10 || (!unnamed && strays == 0 && kill < 200); kill++) {
            pid_t saver = fork();
            ASSERT_GE(saver, 0);
            if (saver == 0) {
                for (;;)
                    SaveScene();
            }
            usleep(2000 + 1500 * (kill % 10));
            ::kill(saver, SIGKILL);
            ASSERT_EQ(waitpid(saver, nullptr, 0), saver);
            EXPECT_TRUE(ReadBytes("Default.vorl") == image);
            std::vector<std::string> left = StrayFiles(FolderEntries());
            strays += (int)left.size();
            ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
            EXPECT_EQ(StrayFiles(FolderEntries()), left) << "a fresh leftover was removed";
            for (const std::string &name : left)
                Age(name.c_str());
            ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
            EXPECT_TRUE(StrayFiles(FolderEntries()).empty());
        }
        if (!unnamed) {
            EXPECT_GT(strays, 0) << "no kill hit a save: the test proves nothing";
        }
    }
    AllowUnnamedTemporaries(true);
}

// The clean-up beside a scene in another folder removes only a leftover of
// its own: every look-alike survives, however old.
TEST_F(SceneFile, TheCleanUpRemovesOnlyItsOwnLeftovers)
{
    MakeScene();
    ASSERT_EQ(mkdir("scenes", 0700), 0);
    ASSERT_EQ(mkdir("scenes/folder.tmp", 0700), 0);
    const char *const aged[] = {
        ".vorl- 99995-0.tmp", ".vorl-+99994-0.tmp", ".vorl-99996-00.tmp", ".vorl-4295000000-0.tmp",
        ".vorl-099997-0.tmp", ".vorl-99998-0.tmp.bak", "vorl-99998-0.tmp",
    };
    std::vector<std::string> survivors;
    for (const char *name : aged) {
        std::string path = std::string("scenes/") + name;
        WriteText(path.c_str(), "the user's");
        Age(path.c_str());
        survivors.push_back(name);
    }
    // A recent file of the exact pattern: the user's own, or a save's.
    WriteText("scenes/.vorl-99999-0.tmp", "the user's");
    survivors.push_back(".vorl-99999-0.tmp");
    // A link of that name to an old file, and the file.
    WriteText("scenes/target", "linked");
    Age("scenes/target");
    ASSERT_EQ(symlink("target", "scenes/.vorl-99993-0.tmp"), 0);
    Age("scenes/.vorl-99993-0.tmp");
    survivors.push_back(".vorl-99993-0.tmp");
    survivors.push_back("target");
    // A folder and a FIFO of that name.
    ASSERT_EQ(mkdir("scenes/.vorl-99992-0.tmp", 0700), 0);
    ASSERT_EQ(mkfifo("scenes/.vorl-99991-0.tmp", 0600), 0);
    Age("scenes/.vorl-99992-0.tmp");
    Age("scenes/.vorl-99991-0.tmp");
    survivors.push_back(".vorl-99992-0.tmp");
    survivors.push_back(".vorl-99991-0.tmp");
    survivors.push_back("folder.tmp");
    // Another user's file (only root can give one away).
    if (geteuid() == 0) {
        WriteText("scenes/.vorl-99990-0.tmp", "someone else's");
        ASSERT_EQ(chown("scenes/.vorl-99990-0.tmp", 1000, (gid_t)-1), 0);
        Age("scenes/.vorl-99990-0.tmp");
        survivors.push_back(".vorl-99990-0.tmp");
    }
    // An old file that a living save holds.
    WriteText("scenes/.vorl-99989-0.tmp", "a save in progress");
    Age("scenes/.vorl-99989-0.tmp");
    pid_t holder = HoldLock("scenes/.vorl-99989-0.tmp");
    ASSERT_GT(holder, 0);
    survivors.push_back(".vorl-99989-0.tmp");
    // An old file with a second name.
    WriteText("scenes/.vorl-99988-0.tmp", "linked twice");
    ASSERT_EQ(link("scenes/.vorl-99988-0.tmp", "scenes/second"), 0);
    Age("scenes/.vorl-99988-0.tmp");
    survivors.push_back(".vorl-99988-0.tmp");
    survivors.push_back("second");
    // And a true leftover, which goes.
    WriteText("scenes/.vorl-99987-4294967295.tmp", "left by a kill");
    Age("scenes/.vorl-99987-4294967295.tmp");

    snprintf(SceneFileName, sizeof SceneFileName, "scenes/Default.vorl");
    ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
    survivors.push_back("Default.vorl");
    ASSERT_EQ(chdir("scenes"), 0);
    std::vector<std::string> left = FolderEntries();
    ASSERT_EQ(chdir(".."), 0);
    std::sort(left.begin(), left.end());
    std::sort(survivors.begin(), survivors.end());
    EXPECT_EQ(left, survivors);
    ::kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

}  // namespace
