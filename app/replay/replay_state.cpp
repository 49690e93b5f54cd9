// Taking and putting back a replay's start. The scene file names of the
// undo steps are left out: a replay comes from another machine, and its
// names must never choose where this program saves.
#include "app/replay/replay_state.h"
#include "app/replay/replay_format.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/commands/undo.h"
#include "display/menu.h"
#include "scene/scene_file.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/random.h"

enum { OpeningCounterMax = 7 };  // the gate's counter runs 1-7

// One scene image while it is stored, checked or put back.
static uint8_t StartImage[SceneImageMaxSize];

bool StoreReplayStart(ByteSink &sink, uint32_t frame)
{
    PutU32(sink, frame);
    PutU32(sink, RandomStateNow());
    PutU32(sink, (uint32_t)GateSchedule.frameCounter);
    PutU32(sink, (uint32_t)GateSchedule.openingCounter);
    PutU32(sink, MotionGenerator.a);
    PutU32(sink, MotionGenerator.b);
    PutU8(sink, (uint32_t)Play.resumeSpeed);
    PutU32(sink, (uint32_t)FrameCycle.stepsRequested);
    PutU8(sink, (uint32_t)Settings.drawingEnabled);
    PutU8(sink, (uint32_t)Drag.state);
    PutU16(sink, (uint32_t)Drag.lastX);
    PutU16(sink, (uint32_t)Drag.lastY);
    PutU8(sink, (uint32_t)UndoHistory.strokeOpen);
    size_t length = StoreSceneImage(StartImage);
    if (length == 0)
        return false;
    PutPackedImage(sink, StartImage, length);
    PutU8(sink, (uint32_t)UndoStepCount(false));
    PutU8(sink, (uint32_t)UndoStepCount(true));
    for (int redo = 0; redo < 2; redo++)
        for (int i = 0; i < UndoStepCount(redo); i++) {
            const UndoSlotRecord &step = UndoStepScene(redo, i);
            PutPackedImage(sink, step.image, step.length);
        }
    return !sink.full;
}

static bool Within(ByteSource &source, uint32_t value, uint32_t low, uint32_t high)
{
    if (value < low || value > high)
        source.bad = true;
    return !source.bad;
}

bool ReadReplayStart(ByteSource &source, bool apply, uint32_t *frame)
{
    *frame = GetU32(source);
    uint32_t random = GetU32(source);
    uint32_t gateFrame = GetU32(source);
    uint32_t gateOpenings = GetU32(source);
    uint32_t motionA = GetU32(source);
    uint32_t motionB = GetU32(source);
    uint32_t resumeSpeed = GetU8(source);
    uint32_t steps = GetU32(source);
    uint32_t drawing = GetU8(source);
    uint32_t drag = GetU8(source);
    uint32_t dragX = GetU16(source);
    uint32_t dragY = GetU16(source);
    uint32_t strokeOpen = GetU8(source);
    // The ranges the running program keeps them in.
    if (!Within(source, gateFrame, 0, GateOpenFrame) || !Within(source, gateOpenings, 1, OpeningCounterMax)
        || !Within(source, resumeSpeed, 1, SpeedCount - 1) || !Within(source, steps, 0, ReplayStepsMax)
        || !Within(source, drawing, 0, 1) || !Within(source, drag, DragNone, DragEraser)
        || !Within(source, strokeOpen, 0, 1))
        return false;
    size_t length = GetPackedImage(source, StartImage);
    if (source.bad)
        return false;
    if (apply) {
        LoadSceneImageAndMarks(StartImage, length);
        ResetUndoHistory();
    }
    uint32_t undoCount = GetU8(source);
    uint32_t redoCount = GetU8(source);
    if (!Within(source, undoCount + redoCount, 0, UndoSteps))
        return false;
    for (uint32_t i = 0; i < undoCount + redoCount; i++) {
        size_t stepLength = GetPackedImage(source, StartImage);
        if (source.bad)
            return false;
        if (apply)
            PutBackUndoStep(i >= undoCount, StartImage, stepLength);
    }
    if (!apply)
        return true;
    SeedRandom(random);
    GateSchedule.frameCounter = (int)gateFrame;
    GateSchedule.openingCounter = (int)gateOpenings;
    MotionGenerator.a = motionA;
    MotionGenerator.b = motionB;
    Play.resumeSpeed = (int16_t)resumeSpeed;
    FrameCycle.stepsRequested = (int)steps;
    Settings.drawingEnabled = (int32_t)drawing;
    MenuCheckItem(SystemMenu(), CmdDrawingOn, drawing != 0);
    Drag.state = (int32_t)drag;
    Drag.lastX = (int32_t)dragX;
    Drag.lastY = (int32_t)dragY;
    UndoHistory.strokeOpen = (int)strokeOpen;
    return true;
}
