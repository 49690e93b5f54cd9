// Taking and putting back a replay's start. The scene file names of the
// undo steps are left out: a replay comes from another machine, and its
// names must never choose where this program saves.
#include "app/replay/replay_state.h"
#include <cstdio>
#include "app/replay/replay_format.h"
#include "app/replay/replay_recipe.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/commands/undo.h"
#include "display/menu.h"
#include "display/messages.h"
#include "scene/scene_file.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/random.h"

enum { OpeningCounterMax = 7 };  // the gate's counter runs 1-7

enum { StartFaultSize = 96 };

// One scene image while it is stored, checked or put back.
static uint8_t StartImage[SceneImageMaxSize];
// Why the last start was refused, beyond its being damaged.
static char StartFault[StartFaultSize];

const char *ReplayStartFault()
{
    return StartFault;
}

// Writes the start in the exact order ReadReplayStartHead and ReadReplayStartStep read it back:
// the fixed numbers first, then the scene, then the four undo counts, then the kept scenes. Any
// change here must be mirrored there, or every stored replay reads wrongly.
bool StoreReplayStart(ByteSink &sink, uint32_t frame, ReplayStartLayout *layout, uint32_t *flags)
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
    // A scene that cannot be stored ends the start here, with the numbers already written left in
    // the sink.
    size_t length = StoreSceneImage(StartImage);
    if (length == 0)
        return false;
    SceneRecipe recipe;
    // A recipe is tried only when the caller takes flags. SceneRecipeOf rebuilds the image and
    // compares it byte for byte, so a recipe is written only when it reproduces this exact scene.
    bool asRecipe = flags && SceneRecipeOf(StartImage, length, recipe);
    if (flags)
        *flags = asRecipe ? ReplayFlagRecipe : 0;
    if (asRecipe)
        PutSceneRecipe(sink, StartImage, length, recipe);
    else
        PutPackedImage(sink, StartImage, length);
    ReplayStartLayout place = ReplayStartLayout();
    place.countsAt = sink.used;
    for (int redo = 0; redo < 2; redo++) {
        place.count[redo] = UndoStepCount(redo);
        place.fillers[redo] = UndoFillerCount(redo);
    }
    for (int redo = 0; redo < 2; redo++)
        PutU8(sink, (uint32_t)place.count[redo]);
    // The second pair is the kept counts, count minus fillers. For example, 5 undo steps of which
    // 2 are fillers write 5, then 3, and then three scenes for undo indices 2, 3 and 4.
    for (int redo = 0; redo < 2; redo++)
        PutU8(sink, (uint32_t)(place.count[redo] - place.fillers[redo]));
    int image = 0;
    for (int redo = 0; redo < 2; redo++)
        for (int i = place.fillers[redo]; i < place.count[redo]; i++) {
            place.imageAt[image++] = sink.used;
            const UndoSlotRecord &step = UndoStepScene(redo, i);
            PutPackedImage(sink, step.image, step.length);
        }
    // One past the end of the last kept scene, so that each kept scene's extent is imageAt[i] to
    // imageAt[i+1].
    place.imageAt[image] = sink.used;
    if (layout)
        *layout = place;
    return !sink.full;
}

// Marks the source bad when the value is out of range. It also returns false when an earlier read
// already made the source bad, so a chain of checks stops at the first fault.
static bool Within(ByteSource &source, uint32_t value, uint32_t low, uint32_t high)
{
    if (value < low || value > high)
        source.bad = true;
    return !source.bad;
}

bool ReadReplayStartHead(ByteSource &source, uint32_t flags, bool apply, ReplayStartHead &head)
{
    head = ReplayStartHead();
    // Cleared at each read, so a fault left by an earlier replay never shows for this one.
    StartFault[0] = 0;
    head.frame = GetU32(source);
    head.random = GetU32(source);
    head.gateFrame = GetU32(source);
    head.gateOpenings = GetU32(source);
    head.motionA = GetU32(source);
    head.motionB = GetU32(source);
    head.resumeSpeed = GetU8(source);
    head.steps = GetU32(source);
    head.drawing = GetU8(source);
    head.drag = GetU8(source);
    head.dragX = GetU16(source);
    head.dragY = GetU16(source);
    head.strokeOpen = GetU8(source);
    // The ranges the running program keeps them in.
    if (!Within(source, head.gateFrame, 0, GateOpenFrame) || !Within(source, head.gateOpenings, 1, OpeningCounterMax)
        || !Within(source, head.resumeSpeed, 1, SpeedCount - 1) || !Within(source, head.steps, 0, ReplayStepsMax)
        || !Within(source, head.drawing, 0, 1) || !Within(source, head.drag, DragNone, DragEraser)
        || !Within(source, head.strokeOpen, 0, 1)
        || !Within(source, (uint32_t)((int16_t)head.dragX - PointMinX), 0, PointMaxX - PointMinX)
        || !Within(source, (uint32_t)((int16_t)head.dragY - PointMinY), 0, PointMaxY - PointMinY))
        return false;
    // The file's flags decide the form, matching what StoreReplayStart chose.
    size_t length = flags & ReplayFlagRecipe ? GetSceneRecipe(source, StartImage) : GetPackedImage(source, StartImage);
    if (source.bad) {
        // Only a recipe has a reason worth more than "damaged", and that reason is the recipe's
        // own.
        if (flags & ReplayFlagRecipe)
            snprintf(StartFault, sizeof StartFault, "%s", ReplayRecipeFault());
        return false;
    }
    // The scene is loaded and the history emptied before the counts are read, so the steps put
    // back later land on an empty history.
    if (apply) {
        LoadSceneImageAndMarks(StartImage, length);
        ForgetUndoHistory();
    }
    head.undoCount = GetU8(source);
    head.redoCount = GetU8(source);
    head.undoKept = GetU8(source);
    head.redoKept = GetU8(source);
    // Together the counts must fit the history, and neither kept count may exceed its total.
    if (!Within(source, head.undoCount + head.redoCount, 0, UndoSteps)
        || !Within(source, head.undoKept, 0, head.undoCount) || !Within(source, head.redoKept, 0, head.redoCount))
        return false;
    // The undo fillers go in first because they are the oldest; each kept undo step is then put
    // back on top of them in order.
    if (apply)
        PutBackUndoFillers(false, (int)(head.undoCount - head.undoKept));
    return true;
}

int ReplayStartSteps(const ReplayStartHead &head)
{
    return (int)(head.undoKept + head.redoKept);
}

bool ReadReplayStartStep(ByteSource &source, bool apply, const ReplayStartHead &head, int index)
{
    size_t stepLength = GetPackedImage(source, StartImage);
    if (source.bad)
        return false;
    if (!apply)
        return true;
    // Indices below undoKept are undo steps, and the rest are redo steps.
    bool redo = index >= (int)head.undoKept;
    // The redo steps that are not kept lie under the kept ones.
    if (index == (int)head.undoKept)
        PutBackUndoFillers(true, (int)(head.redoCount - head.redoKept));
    PutBackUndoStep(redo, StartImage, stepLength);
    return true;
}

void ApplyReplayStartHead(const ReplayStartHead &head)
{
    // With no redo step kept, the filler put-back in ReadReplayStartStep never runs, so the redo
    // fillers are put back here instead.
    if (head.redoKept == 0)
        PutBackUndoFillers(true, (int)head.redoCount);
    SeedRandom(head.random);
    GateSchedule.frameCounter = (int)head.gateFrame;
    GateSchedule.openingCounter = (int)head.gateOpenings;
    MotionGenerator.a = head.motionA;
    MotionGenerator.b = head.motionB;
    Play.resumeSpeed = (int16_t)head.resumeSpeed;
    FrameCycle.stepsRequested = (int)head.steps;
    Settings.drawingEnabled = (int32_t)head.drawing;
    // The menu's check mark follows the restored setting, so the two never disagree.
    MenuCheckItem(SystemMenu(), CmdDrawingOn, head.drawing != 0);
    Drag.state = (int32_t)head.drag;
    // The stored value is 16 bits, and the cast back to int16_t restores a negative position.
    Drag.lastX = (int16_t)head.dragX;  // left of or above the field: negative
    Drag.lastY = (int16_t)head.dragY;
    UndoHistory.strokeOpen = (int)head.strokeOpen;
}

// Runs the parts in the order they are required: the head, each kept step, then the numbers put in
// force. *frame is set only once the head has been read.
bool ReadReplayStart(ByteSource &source, uint32_t flags, bool apply, uint32_t *frame)
{
    ReplayStartHead head;
    if (!ReadReplayStartHead(source, flags, apply, head))
        return false;
    *frame = head.frame;
    for (int i = 0; i < ReplayStartSteps(head); i++)
        if (!ReadReplayStartStep(source, apply, head, i))
            return false;
    if (apply)
        ApplyReplayStartHead(head);
    return true;
}
