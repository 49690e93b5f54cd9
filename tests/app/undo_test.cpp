// Undo and redo, driven as the player drives them: strokes with either
// button, "Clear" and dropped files, then the commands as WM_SYSCOMMAND.
#include "capture_fixture.h"

namespace {

class UndoTest : public CaptureTest {};

TEST_F(UndoTest, UndoOfAStrokeGivesBackTheSceneBeforeItAndRedoTheOneItReplaced)
{
    struct Case {
        const char *what;
        uint32_t down;
    };
    const Case cases[] = {{"pen", WM_LBUTTONDOWN}, {"eraser", WM_RBUTTONDOWN}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetUndoHistory();
        BuildNewScene();
        RunSimulation(40);  // the gate has opened: the sand moves
        std::vector<uint8_t> before = Scene();
        Stroke(c.down, 40, 300, 50);  // through the reservoir and its grains
        RunSimulation(30);
        std::vector<uint8_t> after = Scene();
        ASSERT_NE(before, after);
        int blits = Headless.blitCount;
        Command(CmdUndo);
        EXPECT_EQ(Scene(), before);
        EXPECT_GT(Headless.blitCount, blits) << "shown at once";
        Command(CmdUndo);  // nothing older
        EXPECT_EQ(Scene(), before);
        Command(CmdRedo);
        EXPECT_EQ(Scene(), after);
        Command(CmdRedo);  // nothing newer
        EXPECT_EQ(Scene(), after);
    }
}

// A stroke with drawing off, or a click without a move, changes no cell:
// undo then goes back past it, to the step before.
TEST_F(UndoTest, AStrokeThatDrawsNothingIsNoStep)
{
    Stroke(WM_LBUTTONDOWN, 40, 300, 200);
    std::vector<uint8_t> beforeClear = Scene();
    Command(CmdClear);
    Command(CmdDrawingOn);  // off
    Stroke(WM_LBUTTONDOWN, 40, 300, 250);
    Command(CmdDrawingOn);  // on again
    SendWindowMessage(WM_RBUTTONDOWN, 0, MakePointParam(100, 100));
    SendWindowMessage(WM_RBUTTONUP, 0, MakePointParam(100, 100));
    Command(CmdUndo);
    EXPECT_EQ(Scene(), beforeClear);
}

TEST_F(UndoTest, ADroppedSceneIsUndoneWithItsSettingsColoursCheckMarksAndFileName)
{
    std::vector<uint8_t> start = Scene();
    // Another scene: other settings, a background picture's colours, a mark.
    Command(CmdSpeedBase + 1);
    Command(CmdPenBase + 2);
    Command(CmdSand1Base + 4);
    for (int i = 0; i < PaletteSize; i++)
        PaletteColors[i] = MakeColor(i, 255 - i, i / 2);
    BackgroundFlag = 1;
    UsePaletteColors();
    Field[CellOffset(100, 300)] = KindWall;
    WriteSceneFile("other.vorl");
    std::vector<uint8_t> other = Scene();
    ASSERT_EQ(LoadSceneImage(start.data(), start.size()), 1);
    ResetUndoHistory();
    ASSERT_STREQ(SceneFileName, "Default.vorl");

    Drop("other.vorl");
    ASSERT_EQ(Scene(), other);
    ASSERT_STREQ(SceneFileName, "other.vorl");
    RunSimulation(20);
    std::vector<uint8_t> otherLater = Scene();

    Command(CmdUndo);
    EXPECT_EQ(Scene(), start);
    EXPECT_STREQ(SceneFileName, "Default.vorl") << "closing must not save over the dropped file";
    EXPECT_EQ(BackgroundFlag, 0);
    EXPECT_EQ(Palette.backBufferColors[KindWall], ColorSet[ColorWall]);
    EXPECT_TRUE(MenuItemChecked(SystemMenu(), CmdSpeedBase + 4));
    EXPECT_FALSE(MenuItemChecked(SystemMenu(), CmdSpeedBase + 1));
    EXPECT_TRUE(MenuItemChecked(SystemMenu(), CmdSand1Base + 3));
    EXPECT_FALSE(MenuItemChecked(SystemMenu(), CmdSand1Base + 4));

    Command(CmdRedo);
    EXPECT_EQ(Scene(), otherLater);
    EXPECT_STREQ(SceneFileName, "other.vorl");
    EXPECT_EQ(Palette.backBufferColors[KindWall], PaletteColors[KindWall]);
    EXPECT_TRUE(MenuItemChecked(SystemMenu(), CmdSpeedBase + 1));
    EXPECT_TRUE(MenuItemChecked(SystemMenu(), CmdPenBase + 2));
    EXPECT_FALSE(MenuItemChecked(SystemMenu(), CmdPenBase + 1));
}

// 55 steps of every kind, then a dropped file that does not load: the
// last 50 steps come back one by one, in order, and redo retraces them.
TEST_F(UndoTest, KeepsTheLastFiftyStepsInOrder)
{
    ASSERT_EQ(UndoSteps, 50);
    const int actions = 55;
    std::vector<std::vector<uint8_t>> before;
    for (int i = 0; i < actions; i++) {
        RunSimulation(3);
        before.push_back(Scene());
        if (i % 11 == 10) {
            Command(CmdClear);
        } else {
            uint32_t down = i % 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            Stroke(down, 20 + 5 * i, 40 + 5 * i, 100 + 5 * i);
        }
    }
    FILE *text = fopen("notes.txt", "w");
    ASSERT_NE(text, nullptr);
    fputs("not a scene\n", text);
    fclose(text);
    Drop("notes.txt");
    std::vector<uint8_t> last = Scene();
    std::vector<std::vector<uint8_t>> after;
    for (int k = 0; k < UndoSteps; k++) {
        after.push_back(Scene());
        Command(CmdUndo);
        ASSERT_EQ(Scene(), before[actions - 1 - k]) << "undo " << k + 1;
    }
    Command(CmdUndo);
    EXPECT_EQ(Scene(), before[actions - UndoSteps]) << "only fifty are kept";
    for (int k = UndoSteps - 1; k >= 0; k--) {
        Command(CmdRedo);
        ASSERT_EQ(Scene(), after[k]) << "redo " << UndoSteps - k;
    }
    EXPECT_EQ(Scene(), last);
}

// Undo while the button is still held: what the stroke draws afterwards
// is a step of its own.
TEST_F(UndoTest, AStrokeHeldThroughAnUndoDrawsANewStep)
{
    std::vector<uint8_t> before = Scene();
    SendWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(40, 200));
    SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(60, 200));
    Command(CmdUndo);
    ASSERT_EQ(Scene(), before);
    SendWindowMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(80, 200));
    SendWindowMessage(WM_LBUTTONUP, 0, MakePointParam(80, 200));
    ASSERT_NE(Scene(), before);
    Command(CmdUndo);
    EXPECT_EQ(Scene(), before);
}

TEST_F(UndoTest, ANewStepAfterUndoForgetsTheRedoSteps)
{
    Stroke(WM_LBUTTONDOWN, 40, 100, 200);
    Stroke(WM_LBUTTONDOWN, 40, 100, 250);
    Command(CmdUndo);
    Stroke(WM_LBUTTONDOWN, 40, 100, 300);
    std::vector<uint8_t> now = Scene();
    Command(CmdRedo);
    EXPECT_EQ(Scene(), now);
}

}  // namespace
