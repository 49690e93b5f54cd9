// The running program without a window, for undo, screenshots and
// recordings: a new scene, the menu with its check marks, the handlers
// registered as at start-up, and the commands sent as WM_SYSCOMMAND.
#pragma once
#include "app_fixture.h"
#include "app/start/app_main.h"
#include <vector>
#include "app/cycle/present.h"
#include "app/input/scene_commands.h"
#include "app/capture/gif_recording.h"
#include "app/commands/menu_ids.h"
#include "app/scenes/scene_select.h"
#include "app/input/system_menu.h"
#include "display/title_note.h"
#include "app/commands/undo.h"
#include "display/drop.h"
#include "paint/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

class CaptureTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetColors();
        // As a start without arguments: Default.vorl, and no refusal of
        // a name an earlier test gave.
        ChooseSceneFile(1, nullptr);
        BuildMotionRules();
        SeedRandom(1);
        ResetGateSchedule();
        SysShowWindow();
        BuildSystemMenu();
        RegisterHandlers();
        UseColorSet();
        BuildNewScene();
    }

    void TearDown() override
    {
        StopGifRecording();
        AppTest::TearDown();
    }

    static void Command(int id) { SendWindowMessage(WM_SYSCOMMAND, (uint32_t)id, 0); }

    // The scene as its file would hold it.
    static std::vector<uint8_t> Scene()
    {
        std::vector<uint8_t> image(SceneImageMaxSize);
        image.resize(StoreSceneImage(image.data()));
        return image;
    }

    // A drag with the button whose down message is down, from (x0, y) to
    // (x1, y) in steps of two cells; the moves say the button is held.
    static void Stroke(uint32_t down, int x0, int x1, int y)
    {
        uint32_t held = down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
        SendWindowMessage(down, held, MakePointParam(x0, y));
        for (int x = x0; x <= x1; x += 2)
            SendWindowMessage(WM_MOUSEMOVE, held, MakePointParam(x, y));
        SendWindowMessage(down + 1, 0, MakePointParam(x1, y));  // the button's up
    }

    static void RunSimulation(int frames)
    {
        for (int i = 0; i < frames; i++)
            RunSimulationFrame(true);
    }

    static void Drop(const char *path)
    {
        uint32_t drop = DropStoreFiles(path);
        ASSERT_NE(drop, 0u);
        SendWindowMessage(WM_DROPFILES, drop, 0);
    }
};
