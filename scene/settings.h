// The user's choices, shared by the menu, the mouse drawing, the frame
// cycle and the scene file.
#pragma once
#include <cstdint>

enum { SpeedCount = 10 };  // 0-4 from the menu, 5-9 only from scene files

// Start values. Sizes and speeds are the indexes of their menu items.
enum {
    StartPenSize = 1,     // "Normal"
    StartEraserSize = 2,  // "Big"
    StartSpeed = 4        // "No wait"
};

struct SettingsRecord {
    int32_t drawingEnabled;  // 0 off, 1 on; never stored in a scene file
    int32_t penSize;         // 0 "Thin", 1 "Normal", 2 "Thick"
    int32_t eraserSize;      // 0 "Small", 1 "Normal", 2 "Big"
    int16_t speed;           // 0 "Stop" .. 4 "No wait"; 5-9 only from files
    int16_t sandKind1;       // sand kind of grain group 1 (odd indexes)
    int16_t sandKind2;       // sand kind of grain group 2 (even indexes)
};

// Set to the start values by AppMain (and vorl-sim); written by the menu
// and by LoadScene (all but drawingEnabled). A new scene ("Clear") leaves
// it alone; lives for the whole run.
extern SettingsRecord Settings;

// 1, 1, 2, 4, 3, 0.
void ResetSettings();

// Milliseconds between frames for a speed; 0 for "Stop" and "No wait".
// The frame cycle waits this long after each frame, and a recording's
// pictures last as long.
int FrameDelay(int speed);
