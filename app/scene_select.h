// Choosing the current scene file: the command line, dropped files, and
// saving when the window closes.
#pragma once
#include <cstdint>
#include "display/messages.h"

// Sets SceneFileName from the arguments (argc counts the program).
// One argument names the scene file; none or more than one, or a name of
// more than 255 characters (refused with a line on standard error), give
// "Default.vorl". A replay file named is played instead, over
// "Default.vorl" (LoadStartScene opens it).
void ChooseSceneFile(int argc, char **argv);

// LoadScene with the menu's check marks moved from the settings before to
// the loaded ones. A refused file changes nothing, marks included.
// Returns LoadScene's result.
int LoadSceneAndMarks();

// Loads the current scene file or, failing that, builds a new scene. A
// file that is there but does not load is never saved over, and a box
// tells the player which file, why and what became of it: "Default.vorl"
// (or the name used when none is given) is moved aside as
// "Default.vorl.damaged" (".damaged-2", ... when taken) and the new scene
// is saved as usual; a file named on the command line is left as it is
// and the current name is emptied (SaveScene then writes nothing), as it
// is when the file cannot be moved aside. A replay named on the command
// line is then opened to play once the frame cycle runs.
void LoadStartScene();

// Saves the scene, then opens the first dropped file; a replay file is
// played instead, and nothing is saved. When the save fails
// the player is asked first; "No" leaves everything as it was.
int32_t OnDropFiles(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
// Saves the scene and closes the window. When the save fails the player
// is asked first; "No" keeps the program running.
int32_t OnClose(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
