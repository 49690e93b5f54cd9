// "Clear", "Undo" and "Redo": each shown at once, also while the sand
// stands still.
#include "app/commands/edit_commands.h"
#include "app/commands/menu_ids.h"
#include "app/commands/undo.h"
#include "app/cycle/present.h"
#include "display/end_request.h"
#include "display/title_note.h"
#include "scene/new_scene.h"

const char NothingToUndoNote[] = "nothing more to undo";
const char NothingToRedoNote[] = "nothing more to redo";

bool RunEditCommand(int32_t command)
{
    switch (command) {
    case CmdClear:
        RecordUndoStep();
        BuildNewScene();
        // A script cut short by an end request: the scene it would have
        // cleared comes back, and the frame cycle saves that one.
        if (EndRequested())
            UndoStep();
        PresentFrame();
        return true;
    case CmdUndo:
    case CmdRedo:
        if (command == CmdUndo ? UndoStep() : RedoStep())
            PresentFrame();
        else
            // A key pressed once too often is otherwise silent.
            ShowTitleNote(command == CmdUndo ? NothingToUndoNote : NothingToRedoNote);
        return true;
    default:
        return false;
    }
}
