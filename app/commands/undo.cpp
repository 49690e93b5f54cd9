// The undo history: whole scenes, kept as the bytes of their scene file
// in fixed slots, so memory is bounded and a restore is exactly a load.
#include "app/commands/undo.h"
#include <cstring>
#include "app/commands/setting_commands.h"

UndoHistoryRecord UndoHistory = {{}, 0, 0, {}, 0, -1, 0};

// The kept scenes: room for the history and for one set aside while a
// replay plays. Untouched pages cost no memory, so a short history costs
// little. Lives to exit; a slot is free while its length is 0.
static UndoSlotRecord UndoSlots[UndoPoolSlots];

// The player's own history while a replay plays with its own: its slots
// stay taken. Set by SetUndoHistoryAside, let go by TakeBackUndoHistory;
// wiped by ResetUndoHistory (tests). Lives to exit.
static struct {
    int held;
    UndoHistoryRecord history;
} AsideHistory;

// A step a replay's start counts without its scene: one its inputs never
// reach, kept so that the history fills and lets go as it did.
enum { FillerSlot = -2 };

static int KeepImage(const uint8_t *image, size_t length, const char *name);

static void FreeSlot(int slot)
{
    if (slot >= 0)
        UndoSlots[slot].length = 0;
}

// Keeps the current scene in a free slot; -1 when it cannot be stored.
// With at most UndoSteps slots in the stacks one is always free.
static int StoreScene()
{
    for (int slot = 0; slot < UndoPoolSlots; slot++) {
        UndoSlotRecord &s = UndoSlots[slot];
        if (s.length != 0)
            continue;
        s.length = StoreSceneImage(s.image);
        if (s.length == 0)
            return -1;
        // Only the name's own bytes: the rest of the slot's buffer stays
        // untouched and costs no memory.
        memcpy(s.sceneName, SceneFileName, strlen(SceneFileName) + 1);
        return slot;
    }
    return -1;
}

UndoReachRecord UndoReach[UndoReachMarks];

void MarkUndoReach(int mark)
{
    UndoReachRecord &r = UndoReach[mark];
    r.undoInPlace = r.undoFloor = UndoHistory.undoCount;
    r.undoDropped = 0;
    r.redoInPlace = r.redoFloor = UndoHistory.redoCount;
}

// The oldest undo step goes: one of a mark's own when any is left.
static void ReachDropped()
{
    for (UndoReachRecord &r : UndoReach)
        if (r.undoInPlace > 0) {
            r.undoInPlace--;
            r.undoDropped++;
        }
}

// The newest undo step is taken: a mark's own when only its own are left.
static void ReachUndone()
{
    for (UndoReachRecord &r : UndoReach)
        if (r.undoInPlace > 0 && UndoHistory.undoCount == r.undoInPlace) {
            r.undoInPlace--;
            int index = r.undoDropped + r.undoInPlace;
            if (index < r.undoFloor)
                r.undoFloor = index;
        }
}

static void ReachRedone()
{
    for (UndoReachRecord &r : UndoReach)
        if (r.redoInPlace > 0 && UndoHistory.redoCount == r.redoInPlace) {
            r.redoInPlace--;
            if (r.redoInPlace < r.redoFloor)
                r.redoFloor = r.redoInPlace;
        }
}

static void ForgetRedo()
{
    for (UndoReachRecord &r : UndoReach)
        r.redoInPlace = 0;
    for (int i = 0; i < UndoHistory.redoCount; i++)
        FreeSlot(UndoHistory.redoSlots[i]);
    UndoHistory.redoCount = 0;
}

static void DropOldestUndo()
{
    ReachDropped();
    FreeSlot(UndoHistory.undoSlots[UndoHistory.undoFirst]);
    UndoHistory.undoFirst = (UndoHistory.undoFirst + 1) % UndoSteps;
    UndoHistory.undoCount--;
}

static void PushUndo(int slot)
{
    if (UndoHistory.undoCount == UndoSteps)
        DropOldestUndo();
    int end = (UndoHistory.undoFirst + UndoHistory.undoCount) % UndoSteps;
    UndoHistory.undoSlots[end] = slot;
    UndoHistory.undoCount++;
}

static int PopUndo()
{
    UndoHistory.undoCount--;
    return UndoHistory.undoSlots[(UndoHistory.undoFirst + UndoHistory.undoCount) % UndoSteps];
}

void PrepareUndoStep()
{
    FinishUndoStep(false);
    UndoHistory.preparedSlot = StoreScene();
}

void FinishUndoStep(bool happened)
{
    int slot = UndoHistory.preparedSlot;
    if (slot < 0)
        return;
    UndoHistory.preparedSlot = -1;
    if (!happened) {
        FreeSlot(slot);
        return;
    }
    ForgetRedo();
    PushUndo(slot);
}

void RecordUndoStep()
{
    PrepareUndoStep();
    FinishUndoStep(true);
}

void BeginStrokeUndo()
{
    UndoHistory.strokeOpen = 1;
}

void RecordStrokeUndo()
{
    if (!UndoHistory.strokeOpen)
        return;
    UndoHistory.strokeOpen = 0;
    RecordUndoStep();
}

// Puts back the scene of slot, which is then free. False, with the scene
// as it was, when the slot does not load.
static bool RestoreSlot(int slot)
{
    if (slot < 0)
        return false;
    UndoSlotRecord &s = UndoSlots[slot];
    bool loaded = LoadSceneImageAndMarks(s.image, s.length) == 1;
    if (loaded) {
        memcpy(SceneFileName, s.sceneName, strlen(s.sceneName) + 1);
    }
    FreeSlot(slot);
    // A stroke still held draws on the restored scene as a new step; with
    // none held, the next press opens its stroke anyway.
    UndoHistory.strokeOpen = 1;
    return loaded;
}

bool UndoStep()
{
    if (UndoHistory.undoCount == 0)
        return false;
    int current = StoreScene();
    if (current < 0)
        return false;
    ReachUndone();
    if (!RestoreSlot(PopUndo())) {
        FreeSlot(current);
        return false;
    }
    UndoHistory.redoSlots[UndoHistory.redoCount++] = current;
    return true;
}

bool RedoStep()
{
    if (UndoHistory.redoCount == 0)
        return false;
    int current = StoreScene();
    if (current < 0)
        return false;
    ReachRedone();
    if (!RestoreSlot(UndoHistory.redoSlots[--UndoHistory.redoCount])) {
        FreeSlot(current);
        return false;
    }
    PushUndo(current);
    return true;
}

void ResetUndoHistory()
{
    for (int slot = 0; slot < UndoPoolSlots; slot++)
        FreeSlot(slot);
    UndoHistory = UndoHistoryRecord{{}, 0, 0, {}, 0, -1, 0};
    AsideHistory.held = 0;
}

void ForgetUndoHistory()
{
    FinishUndoStep(false);
    for (int i = 0; i < UndoHistory.undoCount; i++)
        FreeSlot(UndoHistory.undoSlots[(UndoHistory.undoFirst + i) % UndoSteps]);
    ForgetRedo();
    UndoHistory = UndoHistoryRecord{{}, 0, 0, {}, 0, -1, 0};
}

void SetUndoHistoryAside()
{
    if (AsideHistory.held)
        ForgetUndoHistory();
    else
        FinishUndoStep(false);
    AsideHistory.held = 1;
    AsideHistory.history = UndoHistory;
    UndoHistory = UndoHistoryRecord{{}, 0, 0, {}, 0, -1, 0};
}

bool TakeBackUndoHistory(const uint8_t *image, size_t length, const char *sceneName)
{
    if (!AsideHistory.held)
        return false;
    // A drag of the replay still held goes on over the scene it left.
    int strokeOpen = UndoHistory.strokeOpen;
    ForgetUndoHistory();
    UndoHistory = AsideHistory.history;
    UndoHistory.strokeOpen = strokeOpen;
    AsideHistory.held = 0;
    // The replay stands for one action: as a dropped scene, it forgets
    // what could be redone.
    ForgetRedo();
    if (length == 0 || length > SceneImageMaxSize || strlen(sceneName) >= SceneNameSize)
        return false;
    int slot = KeepImage(image, length, sceneName);
    if (slot < 0)
        return false;
    PushUndo(slot);
    return true;
}

static int UndoStepSlot(bool redo, int index);

// Keeps image (checked by the caller) under name in a free slot; -1 when
// every slot is taken.
static int KeepImage(const uint8_t *image, size_t length, const char *name)
{
    for (int slot = 0; slot < UndoPoolSlots; slot++) {
        UndoSlotRecord &s = UndoSlots[slot];
        if (s.length != 0)
            continue;
        memcpy(s.image, image, length);
        s.length = length;
        memcpy(s.sceneName, name, strlen(name) + 1);
        return slot;
    }
    return -1;
}

int UndoFillerCount(bool redo)
{
    int count = 0;
    while (count < UndoStepCount(redo) && UndoStepSlot(redo, count) == FillerSlot)
        count++;
    return count;
}

void PutBackUndoFillers(bool redo, int count)
{
    for (int i = 0; i < count && UndoHistory.undoCount + UndoHistory.redoCount < UndoSteps; i++) {
        if (redo)
            UndoHistory.redoSlots[UndoHistory.redoCount++] = FillerSlot;
        else
            PushUndo(FillerSlot);
    }
}

int UndoStepCount(bool redo)
{
    return redo ? UndoHistory.redoCount : UndoHistory.undoCount;
}

static int UndoStepSlot(bool redo, int index)
{
    if (redo)
        return UndoHistory.redoSlots[index];
    return UndoHistory.undoSlots[(UndoHistory.undoFirst + index) % UndoSteps];
}

const UndoSlotRecord &UndoStepScene(bool redo, int index)
{
    return UndoSlots[UndoStepSlot(redo, index)];
}

bool PutBackUndoStep(bool redo, const uint8_t *image, size_t length)
{
    if (length == 0 || length > SceneImageMaxSize
        || UndoHistory.undoCount + UndoHistory.redoCount >= UndoSteps)
        return false;
    int slot = KeepImage(image, length, SceneFileName);
    if (slot < 0)
        return false;
    if (redo)
        UndoHistory.redoSlots[UndoHistory.redoCount++] = slot;
    else
        PushUndo(slot);
    return true;
}
