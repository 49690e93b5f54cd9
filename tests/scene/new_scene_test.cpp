/*
 * Checks BuildNewScene, which lays down the bare scene of reservoir and border walls, runs an
 * optional init.txt script and applies an optional bg.raw and bg.pal picture. The fixture compares
 * against WriteBareScene's cells, installs a 256-colour picture palette to start from, and writes
 * a picture whose shades are plain reds. The tests pin the order of drawing, the picture's shading
 * of every cell, and how BackgroundFlag and the palette end up when a script or picture is present
 * or absent.
 */
#include "tests/scene/scene_fixture.h"
#include "scene/new_scene.h"
#include "scene/scene_script.h"
#include "tests/sim/sim_fixture.h"

namespace {

class NewScene : public SceneTest {
protected:
    // The cells of a new scene without script or picture.
    static std::vector<uint8_t> BareCells()
    {
        // WriteBareScene draws into Field itself, so the field is copied first and put back
        // afterwards, leaving the caller's cells as they were.
        std::vector<uint8_t> saved(Field, Field + FieldCells);
        WriteBareScene();
        std::vector<uint8_t> bare(Field, Field + FieldCells);
        memcpy(Field, saved.data(), FieldCells);
        return bare;
    }

    // Leaves 256 grey entries, j giving (j, j, j), with the flag set, the state a loaded picture
    // leaves.
    static void InstallPicturePalette()
    {
        BeginPalette();
        for (int j = 0; j < PaletteSize; j++) {
            PaletteColors[j] = MakeColor(j, j, j);
            AddPaletteColor(PaletteColors[j]);
        }
        FinishPalette();
        BackgroundFlag = 1;
    }

    static void WritePicture(int shade)
    {
        WriteBytes("bg.raw", std::vector<uint8_t>(FieldCells, (uint8_t)shade));
        std::string pal = "\n\n\n";
        // Shade s is (8s, 0, 0), so shade 5 is (40, 0, 0) and shade 2 is (16, 0, 0), the colours
        // the tests below look for.
        for (int s = 0; s < 32; s++)
            pal += std::to_string(s * 8) + " 0 0\n";
        WriteText("bg.pal", pal);
    }
};

TEST_F(NewScene, WithoutFilesOnlyReservoirAndBorderAreWall)
{
    // The 0x55 fill shows any cell BuildNewScene fails to write.
    memset(Field, 0x55, sizeof Field);
    BuildNewScene();
    EXPECT_TRUE(std::vector<uint8_t>(Field, Field + FieldCells) == BareCells());
    std::vector<uint8_t> bare(FieldCells);
    BareSceneCells(bare.data());
    EXPECT_TRUE(std::vector<uint8_t>(Field, Field + FieldCells) == bare);
    EXPECT_EQ(ParticleList.count, NewSceneGrainCount);
    EXPECT_EQ(Palette.entryCount, 6);
    EXPECT_EQ(BackgroundFlag, 0);
}

TEST_F(NewScene, BorderIsDrawnAfterTheScriptAndTheReservoirBefore)
{
    // Kind-0 lines over the bottom row and the left column leave both as wall, so the border comes
    // after the script. The kind-0 line on row 59 empties (100, 59) to (199, 59) while (99, 59)
    // stays wall, so the reservoir comes before it.
    WriteText("init.txt",
              "LINE 0 401 336 401 0\n"
              "LINE 0 0 0 402 0\n"
              "LINE 100 59 200 59 0\n"
              "FILLBOX 100 300 110 310 1\n");
    BuildNewScene();
    for (int x = 0; x < FieldWidth; x++)
        EXPECT_EQ(Field[CellOffset(x, 401)], KindWall) << x;
    for (int y = 0; y < FieldHeight; y++)
        EXPECT_EQ(Field[CellOffset(0, y)], KindWall) << y;
    EXPECT_EQ(Field[CellOffset(99, 59)], KindWall);
    EXPECT_EQ(Field[CellOffset(100, 59)], KindEmpty);
    EXPECT_EQ(Field[CellOffset(199, 59)], KindEmpty);
    EXPECT_EQ(Field[CellOffset(105, 305)], KindWall);
}

TEST_F(NewScene, PictureShadesEveryCellAndInstallsItsColours)
{
    WritePicture(5);
    BuildNewScene();
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(Palette.entryCount, 256);
    // Wall cells become shade 5 plus the wall kind, and the empty cell (100, 200) becomes shade 5
    // alone, 40.
    EXPECT_EQ(Field[CellOffset(0, 0)], 5 * 8 + KindWall);
    EXPECT_EQ(Field[CellOffset(100, 59)], 5 * 8 + KindWall);
    EXPECT_EQ(Field[CellOffset(100, 200)], 5 * 8);
    EXPECT_EQ(Palette.backBufferColors[5 * 8], MakeColor(40, 0, 0));
}

// After a picture scene, a scene without a complete picture keeps the
// flag in step with the palette on screen, so that a save stores it.
TEST_F(NewScene, FlagFollowsThePaletteWithoutAPicture)
{
    struct {
        const char *what;
        const char *script;  // nullptr: no "init.txt"
        int entryCount;
        int flag;
    } cases[] = {
        {"no script", nullptr, 256, 1},
        {"script without colours", "LINE 1 100 300 100 1\n", 256, 1},
        {"script with a colour", "WALLCOLOR 1 2 3\n", 6, 0},
    };
    // Without a colour line in the script the picture palette and the flag stay; a colour line
    // brings back the six colours and clears the flag.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        remove("init.txt");
        if (c.script)
            WriteText("init.txt", c.script);
        InstallPicturePalette();
        ColorsChanged = 1;  // left over from an earlier script
        BuildNewScene();
        EXPECT_EQ(Palette.entryCount, c.entryCount);
        EXPECT_EQ(BackgroundFlag, c.flag);
        EXPECT_EQ(Field[CellOffset(0, 0)], KindWall);
        ASSERT_EQ(SaveScene(), 1);
        // A file saved with the flag is 1000 bytes longer than one without.
        EXPECT_EQ(ReadBytes("Default.vorl").size(), c.flag ? 201588u : 200588u);
    }
}

TEST_F(NewScene, ScriptColourWithPictureEndsInPictureMode)
{
    WritePicture(2);
    WriteText("init.txt", "WALLCOLOR 10 20 30\n");
    BuildNewScene();
    EXPECT_EQ(BackgroundFlag, 1);
    EXPECT_EQ(Palette.entryCount, 256);
    // Entry 2*8+1 is the wall on shade 2, so the script's wall colour is blended with the
    // picture's (16, 0, 0) at weight 15.
    EXPECT_EQ(PaletteColors[2 * 8 + 1], BlendColor(MakeColor(10, 20, 30), MakeColor(16, 0, 0), 15, 1));
}

}  // namespace
