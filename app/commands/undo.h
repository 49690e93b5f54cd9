// Undo and redo of the player's actions: each stroke of the pen or the
// eraser, "Clear", and a dropped scene file that loaded. Undo puts back
// the whole scene as it was just before the action (cells, grains, the
// settings and colours a scene file holds, and the scene file name);
// redo puts back what undo replaced.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scene/scene_file.h"

enum {
    UndoSteps = 50,              // undo and redo steps kept, together
    UndoSlotCount = UndoSteps + 1,  // one more for the scene being replaced
    // As many again for the player's history set aside while a replay
    // plays with its own.
    UndoPoolSlots = 2 * UndoSlotCount
};

// One kept scene: the bytes of its scene file and its file name.
struct UndoSlotRecord {
    size_t length;  // 0: slot free
    char sceneName[SceneNameSize];
    uint8_t image[SceneImageMaxSize];
};

// The two stacks as slot numbers. Empty at start; wiped only by
// ResetUndoHistory (tests); survives "Clear", loaded scenes and its own
// restores, and lives to exit. At most UndoSteps scenes are kept in all,
// about 10 MB (twice that while a replay plays, the player's history set
// aside); the oldest undo step goes first.
struct UndoHistoryRecord {
    int undoSlots[UndoSteps];  // a ring: undoFirst is the oldest
    int undoFirst;
    int undoCount;
    int redoSlots[UndoSteps];  // a stack: the last is the next redo
    int redoCount;
    int preparedSlot;          // taken by PrepareUndoStep, -1 when none
    int strokeOpen;            // the next drawing move records a step
};
extern UndoHistoryRecord UndoHistory;

// Keeps the scene as it is now, for an action that may not happen (a
// dropped file that may not load). FinishUndoStep(true) makes it an undo
// step and forgets the redo steps; FinishUndoStep(false) lets it go.
void PrepareUndoStep();
void FinishUndoStep(bool happened);

// PrepareUndoStep and FinishUndoStep(true) at once: "Clear".
void RecordUndoStep();

// A stroke's button went down. Its step is recorded at its first drawing
// move, so a stroke that draws nothing costs no step.
void BeginStrokeUndo();
void RecordStrokeUndo();

// The "Undo" and "Redo" commands. False when there was nothing to do.
bool UndoStep();
bool RedoStep();

// Forgets every step, and the history set aside (tests).
void ResetUndoHistory();

// Forgets the steps of the history in use (a replay's start puts its own
// in place); a history set aside stays.
void ForgetUndoHistory();

// The kept steps, for a replay's start: the undo steps oldest first, the
// redo steps from the last to be redone to the next. The first
// UndoFillerCount of them are fillers, whose scene must not be asked for.
int UndoStepCount(bool redo);
int UndoFillerCount(bool redo);
const UndoSlotRecord &UndoStepScene(bool redo, int index);

// How far the steps of the history at a mark were reached since: a
// replay's start need only keep the scenes its inputs can reach. Steps are
// counted from the oldest as they were at the mark. Set by MarkUndoReach,
// moved by every undo, redo, new step and step let go; lives to exit.
enum { UndoReachMarks = 2 };
struct UndoReachRecord {
    int undoInPlace;  // the mark's undo steps still on the stack, untaken
    int undoDropped;  // the mark's oldest steps let go
    int undoFloor;    // the oldest of the mark's undo steps ever taken; none: the count
    int redoInPlace;
    int redoFloor;    // the same for the redo steps, from the last to be redone
};
extern UndoReachRecord UndoReach[UndoReachMarks];
// Begins mark (0 or 1) at the history as it is now.
void MarkUndoReach(int mark);

// Adds count steps without a scene under the steps to come (a replay's
// start lists the steps its inputs never reach without their scenes):
// they fill the history and let go as the steps did. Undoing into one
// does nothing but use it up; the replay that puts them there never does.
void PutBackUndoFillers(bool redo, int count);

// A replay in the window plays with its own history: the player's is set
// aside (a second call forgets the history in use, keeping the first one
// set aside), and when the replay stops it comes back with image, the
// player's scene from before the replay, under sceneName as its newest
// undo step; the replay's steps and the redo steps are forgotten, so one
// undo takes the replay back. False, and nothing to take back, when
// nothing was set aside; false with the history back without the new step
// when the image or name cannot be kept.
void SetUndoHistoryAside();
bool TakeBackUndoHistory(const uint8_t *image, size_t length, const char *sceneName);

// Adds image (checked by the caller) as the newest undo step, or as the
// next redo step, under the current scene file's name. False when every
// slot is taken or the image does not fit.
bool PutBackUndoStep(bool redo, const uint8_t *image, size_t length);
