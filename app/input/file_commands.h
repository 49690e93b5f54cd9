// "Open..." and "Save as...": the scene and replay files a player picks
// in the system's file chooser.
#pragma once
#include <cstdint>

// Carries out CmdOpen and CmdSaveAs; false for any other command.
// "Open..." takes the chosen file as a drop would (the same checks,
// questions and notes); "Save as..." saves the scene to the chosen file,
// which becomes the scene's file, as a dropped scene's does.
bool RunFileCommand(int32_t command);
