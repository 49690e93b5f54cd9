// Taking and putting back a replay's start. The scene file names of the
// undo steps are left out: a replay comes from another machine, and its
// names must never choose where this program saves.
#include "app/replay/replay_state.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "app/replay/replay_format.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/commands/setting_commands.h"
#include "app/commands/undo.h"
#include "display/menu.h"
#include "display/messages.h"
#include "paint/palette.h"
#include "scene/new_scene_recipe.h"
#include "scene/scene_file.h"
#include "scene/settings.h"
#include "sim/grains.h"
#include "sim/random.h"

enum { OpeningCounterMax = 7 };  // the gate's counter runs 1-7

enum {
    RecipeFilesKnown = (1 << RecipeFileCount) - 1,
    SceneHeadMax = SceneFixedSize + ScenePaletteBytes,
    StartFaultSize = 96
};

// One scene image while it is stored, checked or put back.
static uint8_t StartImage[SceneImageMaxSize];
// A recipe's own image, built to be compared with the scene's.
static uint8_t RecipeImage[SceneImageMaxSize];
// A recipe's head and files while it is read.
static uint8_t RecipeHead[SceneHeadMax];
static uint8_t RecipeScriptBytes[RecipeScriptMax];
static uint8_t RecipeRawBytes[RecipeRawMax];
static uint8_t RecipePalBytes[RecipePalMax];
static uint8_t *const RecipeFileBytes[RecipeFileCount] = {RecipeScriptBytes, RecipeRawBytes, RecipePalBytes};
// Why the last start was refused, beyond its being damaged.
static char StartFault[StartFaultSize];

const char *ReplayStartFault()
{
    return StartFault;
}

// The scene (length bytes in StartImage) as its recipe, when it is still
// the fresh scene the last BuildNewScene made and its recipe builds
// exactly this image again: head, palette entries, the files present,
// each file packed.
static bool PutSceneRecipe(ByteSink &sink, size_t length)
{
    SceneRecipe recipe;
    if (!NewSceneRecipeNow(recipe))
        return false;
    size_t head = SceneImageHeadLength(StartImage, length);
    if (ExpandSceneRecipe(recipe, StartImage, head, RecipeImage) != length
        || memcmp(RecipeImage, StartImage, length) != 0)
        return false;
    PutPackedBytes(sink, StartImage, head);
    PutNumber(sink, (uint32_t)recipe.entryCount);
    uint32_t present = 0;
    for (int file = 0; file < RecipeFileCount; file++)
        present |= recipe.files[file].present ? 1u << file : 0;
    PutU8(sink, present);
    for (int file = 0; file < RecipeFileCount; file++)
        if (recipe.files[file].present)
            PutPackedBytes(sink, recipe.files[file].bytes, recipe.files[file].length);
    return true;
}

__attribute__((format(printf, 2, 3)))
static size_t Fault(ByteSource &source, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(StartFault, sizeof StartFault, format, arguments);
    va_end(arguments);
    source.bad = true;
    return 0;
}

// A recipe read and built into StartImage: the image's length, 0 (the
// source bad) for anything PutSceneRecipe cannot have written.
static size_t GetSceneRecipe(ByteSource &source)
{
    SceneRecipe recipe = SceneRecipe();
    size_t head = GetPackedBytes(source, RecipeHead, sizeof RecipeHead);
    if (source.bad)
        return Fault(source, "a fresh scene's head is damaged");
    uint32_t entries = GetNumber(source);
    if (source.bad || entries > PaletteSize)
        return Fault(source, "a fresh scene's palette of %u entries", entries);
    recipe.entryCount = (int32_t)entries;
    uint32_t present = GetU8(source);
    // "bg.pal" is only read after "bg.raw".
    bool palAlone = (present >> RecipePal & 1) && !(present >> RecipeRaw & 1);
    if (source.bad || (present & ~(uint32_t)RecipeFilesKnown) || palAlone)
        return Fault(source, "a fresh scene's files %#x", present);
    for (int file = 0; file < RecipeFileCount; file++) {
        if (!(present >> file & 1))
            continue;
        size_t length = GetPackedBytes(source, RecipeFileBytes[file], RecipeFileMax[file]);
        if (source.bad)
            return Fault(source, "a fresh scene's %s is damaged or longer than %zu bytes", RecipeFileNames[file],
                         RecipeFileMax[file]);
        recipe.files[file] = RecipeFile{1, RecipeFileBytes[file], length};
    }
    size_t length = ExpandSceneRecipe(recipe, RecipeHead, head, StartImage);
    if (length == 0 || !CheckSceneImage(StartImage, length))
        return Fault(source, "a fresh scene's head is no scene's");
    return length;
}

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
    size_t length = StoreSceneImage(StartImage);
    if (length == 0)
        return false;
    if (flags)
        *flags = PutSceneRecipe(sink, length) ? ReplayFlagRecipe : 0;
    if (!flags || *flags == 0)
        PutPackedImage(sink, StartImage, length);
    ReplayStartLayout place = ReplayStartLayout();
    place.countsAt = sink.used;
    for (int redo = 0; redo < 2; redo++) {
        place.count[redo] = UndoStepCount(redo);
        place.fillers[redo] = UndoFillerCount(redo);
    }
    for (int redo = 0; redo < 2; redo++)
        PutU8(sink, (uint32_t)place.count[redo]);
    for (int redo = 0; redo < 2; redo++)
        PutU8(sink, (uint32_t)(place.count[redo] - place.fillers[redo]));
    int image = 0;
    for (int redo = 0; redo < 2; redo++)
        for (int i = place.fillers[redo]; i < place.count[redo]; i++) {
            place.imageAt[image++] = sink.used;
            const UndoSlotRecord &step = UndoStepScene(redo, i);
            PutPackedImage(sink, step.image, step.length);
        }
    place.imageAt[image] = sink.used;
    if (layout)
        *layout = place;
    return !sink.full;
}

static bool Within(ByteSource &source, uint32_t value, uint32_t low, uint32_t high)
{
    if (value < low || value > high)
        source.bad = true;
    return !source.bad;
}

bool ReadReplayStartHead(ByteSource &source, uint32_t flags, bool apply, ReplayStartHead &head)
{
    head = ReplayStartHead();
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
    size_t length = flags & ReplayFlagRecipe ? GetSceneRecipe(source) : GetPackedImage(source, StartImage);
    if (source.bad)
        return false;
    if (apply) {
        LoadSceneImageAndMarks(StartImage, length);
        ResetUndoHistory();
    }
    head.undoCount = GetU8(source);
    head.redoCount = GetU8(source);
    head.undoKept = GetU8(source);
    head.redoKept = GetU8(source);
    if (!Within(source, head.undoCount + head.redoCount, 0, UndoSteps)
        || !Within(source, head.undoKept, 0, head.undoCount) || !Within(source, head.redoKept, 0, head.redoCount))
        return false;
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
    bool redo = index >= (int)head.undoKept;
    // The redo steps that are not kept lie under the kept ones.
    if (index == (int)head.undoKept)
        PutBackUndoFillers(true, (int)(head.redoCount - head.redoKept));
    PutBackUndoStep(redo, StartImage, stepLength);
    return true;
}

void ApplyReplayStartHead(const ReplayStartHead &head)
{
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
    MenuCheckItem(SystemMenu(), CmdDrawingOn, head.drawing != 0);
    Drag.state = (int32_t)head.drag;
    Drag.lastX = (int16_t)head.dragX;  // left of or above the field: negative
    Drag.lastY = (int16_t)head.dragY;
    UndoHistory.strokeOpen = (int)head.strokeOpen;
}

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
