// "Save replay".
#include "app/replay/replay_commands.h"
#include "app/commands/menu_ids.h"
#include "app/replay/replay_save.h"

// Takes only CmdSaveReplay; RunCommand asks the next runner for any other id.
bool RunReplayCommand(int32_t command)
{
    if (command != CmdSaveReplay)
        return false;
    SaveReplay();
    return true;
}
