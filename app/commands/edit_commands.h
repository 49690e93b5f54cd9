// The commands that change the scene as a whole: "Clear", "Undo" and
// "Redo".
#pragma once
#include <cstdint>

// The notes of an undo or a redo with no step left.
extern const char NothingToUndoNote[];
extern const char NothingToRedoNote[];

// Carries out command when it is one of the three; false for any other.
bool RunEditCommand(int32_t command);
