// Command ids of the program's system-menu items. A setting's item is its
// group's base plus the setting's value.
#pragma once

enum {
    CmdClear = 7,
    CmdDrawingOn = 10,
    CmdAbout = 11,
    CmdPenBase = 20,      // 20-22
    CmdEraserBase = 30,   // 30-32
    CmdSpeedBase = 40,    // 40-44
    CmdSand1Base = 50,    // 50-54
    CmdSand2Base = 60     // 60-64
};

// Items in each setting's group.
enum {
    PenItemCount = 3,
    EraserItemCount = 3,
    SpeedItemCount = 5,
    SandItemCount = 5
};
