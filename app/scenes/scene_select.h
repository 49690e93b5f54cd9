// Choosing the current scene file at start, and loading it.
#pragma once
#include <cstdint>

// The note of a first start (no scene file yet): how to play. Taken down
// by the first stroke, or after FirstStartNoteMs.
extern const char FirstStartNote[];

// Sets SceneFileName from the arguments (argc counts the program).
// One argument names the scene file; none or more than one give
// "Default.vorl", and so does the name of a replay (".vorlreplay") that
// is not there, which says so on standard error and, by LoadStartScene,
// in the title. A name that cannot be used (empty, or longer than the
// system's paths) leaves the scene without a file, with a line on
// standard error, and LoadStartScene tells the player.
void ChooseSceneFile(int argc, char **argv);

// Leaves the scene without a file, for why (a text that lives to exit);
// LoadStartScene tells the player. Called by ChooseSceneFile, and by the
// start-up when a desktop start found no place for the scene file.
void RefuseSceneFileName(const char *why);

// Loads the current scene file or, failing that, builds a new scene. A
// file that is there but does not load is never saved over, and a box
// tells the player which file, why and what became of it: "Default.vorl"
// (or the name used when none is given) is moved aside as
// "Default.vorl.damaged" (".damaged-2", ... when taken) and the new scene
// is saved as usual; a file named on the command line is left as it is
// and the current name is emptied (SaveScene then writes nothing), as it
// is when the file cannot be moved aside and when the name is no regular
// file (a folder, a FIFO), which stays where it is. The settings a loaded
// scene brings are the caller's to mark.
void LoadStartScene();
