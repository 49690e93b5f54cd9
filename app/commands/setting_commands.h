// The commands that set one of the player's settings: the items of "Pen",
// "Eraser", "Kind of sand1", "Kind of sand2" and "Speed", and "Drawing
// on". This file alone moves their check marks.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scene/settings.h"

// Checks the items of the current settings. Called once by
// BuildSystemMenu, when the items exist.
void MarkStartSettings();

// Puts the check marks of the five indexed settings on or takes them off,
// in the order pen, eraser, speed, sand 1, sand 2, on the items whose ids
// are the groups' bases plus the settings' values.
void MarkSettingsOf(const SettingsRecord &settings, bool checked);
void MarkSettings(bool checked);
// Moves the check marks from the values of before to the current ones,
// after a scene (from a file or the undo history) replaced the settings.
void MoveSettingMarks(const SettingsRecord &before);

// LoadSceneImage with the check marks moved from the settings before to
// the loaded ones; a refused image changes nothing, marks included.
// Returns LoadSceneImage's result. Used by undo and by replays.
int LoadSceneImageAndMarks(const uint8_t *image, size_t length);

// Sets the speed as its menu item would, moving the check mark. Called by
// Pause and "Step one frame".
void ChooseSpeed(int speed);

// Carries out command when it sets a setting; false for any other.
bool RunSettingCommand(int32_t command);
