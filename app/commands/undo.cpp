// The undo history: whole scenes, kept as the bytes of their scene file
// in fixed slots, so memory is bounded and a restore is exactly a load.
#include "app/commands/undo.h"
#include <cstring>
#include "app/commands/setting_commands.h"

UndoHistoryRecord UndoHistory = {{}, 0, 0, {}, 0, -1, 0};

// The kept scenes. Untouched pages cost no memory, so a short history
// costs little. Lives to exit; a slot is free while its length is 0.
static UndoSlotRecord UndoSlots[UndoSlotCount];

static void FreeSlot(int slot)
{
    UndoSlots[slot].length = 0;
}

// Keeps the current scene in a free slot; -1 when it cannot be stored.
// With at most UndoSteps slots in the stacks one is always free.
static int StoreScene()
{
    for (int slot = 0; slot < UndoSlotCount; slot++) {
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

static void ForgetRedo()
{
    for (int i = 0; i < UndoHistory.redoCount; i++)
        FreeSlot(UndoHistory.redoSlots[i]);
    UndoHistory.redoCount = 0;
}

static void PushUndo(int slot)
{
    if (UndoHistory.undoCount == UndoSteps) {
        FreeSlot(UndoHistory.undoSlots[UndoHistory.undoFirst]);
        UndoHistory.undoFirst = (UndoHistory.undoFirst + 1) % UndoSteps;
        UndoHistory.undoCount--;
    }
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
    if (!RestoreSlot(UndoHistory.redoSlots[--UndoHistory.redoCount])) {
        FreeSlot(current);
        return false;
    }
    PushUndo(current);
    return true;
}

void ResetUndoHistory()
{
    for (int slot = 0; slot < UndoSlotCount; slot++)
        FreeSlot(slot);
    UndoHistory = UndoHistoryRecord{{}, 0, 0, {}, 0, -1, 0};
}

int UndoStepCount(bool redo)
{
    return redo ? UndoHistory.redoCount : UndoHistory.undoCount;
}

const UndoSlotRecord &UndoStepScene(bool redo, int index)
{
    if (redo)
        return UndoSlots[UndoHistory.redoSlots[index]];
    return UndoSlots[UndoHistory.undoSlots[(UndoHistory.undoFirst + index) % UndoSteps]];
}

bool PutBackUndoStep(bool redo, const uint8_t *image, size_t length)
{
    if (length == 0 || length > SceneImageMaxSize
        || UndoHistory.undoCount + UndoHistory.redoCount >= UndoSteps)
        return false;
    for (int slot = 0; slot < UndoSlotCount; slot++) {
        UndoSlotRecord &s = UndoSlots[slot];
        if (s.length != 0)
            continue;
        memcpy(s.image, image, length);
        s.length = length;
        memcpy(s.sceneName, SceneFileName, sizeof s.sceneName);
        if (redo)
            UndoHistory.redoSlots[UndoHistory.redoCount++] = slot;
        else
            PushUndo(slot);
        return true;
    }
    return false;
}
