// Saving the scene where the player is told when it fails: on close,
// before a drop, and whenever the player asks for a save.
#pragma once

// Saves the scene to the current scene file. On failure an OK box tells
// the player which file and why. True when saved. Called for a save the
// player asks for.
bool SaveSceneTellingPlayer();

// Saves the scene before it would be lost. When that fails, a Yes/No box
// tells the player which file and why and asks question; the answer is
// the result ("Yes": go on without the save). A scene without a file (a
// file named at start that could not be used is never saved over) asks
// the same. True without asking when the save worked.
bool SaveSceneOrAsk(const char *question);
