// "Help" and F1: the box that tells a player how to play.
#pragma once
#include <cstdint>

// The box's title and text.
extern const char HelpCaption[];
extern const char HelpText[];

// Shows the box for CmdHelp and waits until it is closed; false for any
// other command.
bool RunHelpCommand(int32_t command);
