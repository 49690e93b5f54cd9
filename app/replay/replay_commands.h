// "Save replay": the command that writes the session's replay.
#pragma once
#include <cstdint>

// Carries out CmdSaveReplay; false for any other command.
bool RunReplayCommand(int32_t command);
