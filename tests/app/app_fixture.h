// A fresh application state for the shell's tests: the headless platform,
// the message list, the menus, the settings and the drag back at their
// start values, run inside a temporary folder of its own.
#pragma once
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "app/capture/gif_recording.h"
#include "app/commands/mouse_draw.h"
#include "scene/settings.h"
#include "app/commands/play_commands.h"
#include "app/commands/undo.h"
#include "app/start/data_folder.h"
#include "display/headless/headless.h"
#include "display/menu.h"
#include "display/messages.h"
#include "display/zoom.h"
#include "paint/draw.h"
#include "scene/colors.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "sim/field.h"
#include "tests/display/display_fixture.h"
#include "tests/paint/drawing_fixture.h"
#include "app/cycle/frames.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_player.h"

// The whole contents of a file; "" when it cannot be read.
inline std::string FileText(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AppTest : public DisplayTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(savedFolder, sizeof savedFolder), nullptr);
        char pattern[] = "/tmp/vorl_app_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        DisplayTest::SetUp();
        ResetSettings();
        Drag = DragRecord{};
        ResetZoom();
        ResetPlay();
        ResetFrameCycle();
        ResetReplayPlayer();
        ResetReplayJournal();
        // An earlier test's scenes must not be there to undo back to.
        ResetUndoHistory();
        ForgetEarlierDrawing();
        memset(Field, 0, sizeof Field);
        // A desktop start's refused data folder would refuse this test's
        // scene file name.
        DesktopStart = DesktopStartRecord();
    }

    void TearDown() override
    {
        // A recording a test left running would go on into the next test.
        StopGifRecording();
        if (chdir(savedFolder) != 0)
            ADD_FAILURE() << "cannot go back to " << savedFolder;
        std::string command = "rm -rf '" + folder + "'";
        if (system(command.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << folder;
    }

    static void ExpectSettings(int drawing, int pen, int eraser, int speed, int sand1, int sand2)
    {
        EXPECT_EQ(Settings.drawingEnabled, drawing);
        EXPECT_EQ(Settings.penSize, pen);
        EXPECT_EQ(Settings.eraserSize, eraser);
        EXPECT_EQ(Settings.speed, speed);
        EXPECT_EQ(Settings.sandKind1, sand1);
        EXPECT_EQ(Settings.sandKind2, sand2);
    }

    // Saves the current scene, or a new one when the field is empty, under
    // name; the current scene file name stays.
    static void WriteSceneFile(const char *name)
    {
        if (Field[0] == 0) {
            UseColorSet();
            BuildNewScene();
        }
        char current[SceneNameSize];
        memcpy(current, SceneFileName, sizeof current);
        snprintf(SceneFileName, sizeof SceneFileName, "%s", name);
        ASSERT_EQ(SaveScene(), 1) << name;
        memcpy(SceneFileName, current, sizeof current);
    }

    char savedFolder[PATH_MAX];
    std::string folder;
};
